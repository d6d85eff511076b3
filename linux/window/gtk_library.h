#pragma once

// The types come from GTK's headers, the functions from the library found
// at run time: the program links no GTK, so it starts on a machine without
// it (a server, the test machine) and runs in the terminal there.
#define G_DISABLE_CAST_CHECKS
#include <glib-unix.h>
#include <gtk/gtk.h>

// Xlib's, as GTK's X11 backend links it: the program includes no X header.
struct _XDisplay;
using XIOErrorHandler = int (*)(_XDisplay*);

// GTK 3 and the few GLib functions the window calls, loaded from
// libgtk-3.so.0. The library stays loaded to the end of the process: GLib
// leaves threads and types behind that unloading would pull from under
// them.
class GtkLibrary {
 public:
  GtkLibrary() = default;
  GtkLibrary(const GtkLibrary&) = delete;
  GtkLibrary& operator=(const GtkLibrary&) = delete;
  ~GtkLibrary();

  // False when the library or one of the functions is missing.
  bool Load();

  decltype(&g_set_prgname) SetProgramName = nullptr;
  decltype(&gtk_init_check) InitCheck = nullptr;
  decltype(&gtk_main) Main = nullptr;
  decltype(&gtk_main_quit) MainQuit = nullptr;
  decltype(&g_unix_fd_add) AddFdWatch = nullptr;
  decltype(&g_signal_connect_data) ConnectSignal = nullptr;
  decltype(&gtk_window_new) WindowNew = nullptr;
  decltype(&gtk_window_set_title) WindowSetTitle = nullptr;
  decltype(&gtk_window_set_resizable) WindowSetResizable = nullptr;
  decltype(&gtk_window_set_position) WindowSetPosition = nullptr;
  decltype(&gtk_window_set_icon_name) WindowSetIconName = nullptr;
  decltype(&gtk_box_new) BoxNew = nullptr;
  decltype(&gtk_fixed_new) FixedNew = nullptr;
  decltype(&gtk_fixed_put) FixedPut = nullptr;
  decltype(&gtk_label_new) LabelNew = nullptr;
  decltype(&gtk_label_set_text) LabelSetText = nullptr;
  decltype(&gtk_label_set_xalign) LabelSetXAlign = nullptr;
  decltype(&gtk_label_set_yalign) LabelSetYAlign = nullptr;
  decltype(&gtk_label_set_line_wrap) LabelSetLineWrap = nullptr;
  decltype(&gtk_label_set_justify) LabelSetJustify = nullptr;
  decltype(&gtk_label_set_max_width_chars) LabelSetMaxWidthChars = nullptr;
  decltype(&gtk_container_add) ContainerAdd = nullptr;
  decltype(&gtk_widget_set_size_request) WidgetSetSizeRequest = nullptr;
  decltype(&gtk_widget_set_visible) WidgetSetVisible = nullptr;
  decltype(&gtk_widget_set_name) WidgetSetName = nullptr;
  decltype(&gtk_widget_show) WidgetShow = nullptr;
  decltype(&gtk_widget_destroy) WidgetDestroy = nullptr;
  decltype(&gtk_css_provider_new) CssProviderNew = nullptr;
  decltype(&gtk_css_provider_load_from_data) CssProviderLoad = nullptr;
  decltype(&gtk_style_context_add_provider_for_screen) AddStyleProvider = nullptr;
  decltype(&gdk_screen_get_default) DefaultScreen = nullptr;
  decltype(&g_object_unref) ObjectUnref = nullptr;
  // Xlib's XSetIOErrorHandler, from the X library GTK loads; nullptr for a
  // GTK built without X11.
  XIOErrorHandler (*SetXIOErrorHandler)(XIOErrorHandler) = nullptr;

 private:
  void* library_ = nullptr;
};
