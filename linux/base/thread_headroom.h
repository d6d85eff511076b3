#pragma once

#include <cstddef>

// Whether `count` more threads can be made at once now: 0 when they could,
// else the error that kept one from being made (EAGAIN under a limit of
// processes). For a library that ends the process when it cannot make a
// thread it needs: asked before the library starts, the program can do
// without it instead. The threads tried have ended and left the system's
// count when it returns, so that they take no place from those that follow.
int ThreadHeadroom(std::size_t count);
