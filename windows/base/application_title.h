#pragma once

// The name of the application as a whole, as opposed to the main window's
// caption "Keyforker 11". With no class library to hold an application
// object, it names the program where Windows shows an application rather
// than a window: the version record's description and product name (task
// manager, grouped task bar entries) and the box that reports an error
// escaping a handler.
constexpr char ApplicationTitle[] = "Keyforker11";
