/*
 * Opens GTK 3 at run time and fills the function pointers through which the window calls it. Load
 * opens the library and looks up each function by its exported name; the destructor gives the
 * handle back. Call through the pointers only once Load has returned true.
 */
#include "gtk_library.h"

#include <dlfcn.h>

namespace {

// The pointer type is deduced from the member passed in, and the cast checks nothing. Name and
// member must therefore be paired by hand: "gtk_main" stored in MainQuit would still compile, as
// both take and return nothing.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace

GtkLibrary::~GtkLibrary() {
  // RTLD_NODELETE keeps it loaded; this only lets go of the reference.
  if (library_ != nullptr) ::dlclose(library_);
}

bool GtkLibrary::Load() {
  // RTLD_NOW binds the library's functions here, so an unresolved one fails the load instead of a
  // later call.
  library_ = ::dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library_ == nullptr) return false;
  // The GLib and Xlib functions are found through GTK's own dependencies.
  Find(library_, "XSetIOErrorHandler", SetXIOErrorHandler);
  // The chain stops at the first missing name, leaving later pointers null. The X handler stays
  // outside it, so a GTK without X11 still loads.
  return Find(library_, "g_set_prgname", SetProgramName) && Find(library_, "gtk_init_check", InitCheck) &&
         Find(library_, "gtk_main", Main) && Find(library_, "gtk_main_quit", MainQuit) &&
         Find(library_, "g_unix_fd_add", AddFdWatch) && Find(library_, "g_signal_connect_data", ConnectSignal) &&
         Find(library_, "gtk_window_new", WindowNew) && Find(library_, "gtk_window_set_title", WindowSetTitle) &&
         Find(library_, "gtk_window_set_resizable", WindowSetResizable) &&
         Find(library_, "gtk_window_set_position", WindowSetPosition) &&
         Find(library_, "gtk_window_set_icon_name", WindowSetIconName) && Find(library_, "gtk_box_new", BoxNew) &&
         Find(library_, "gtk_fixed_new", FixedNew) &&
         Find(library_, "gtk_fixed_put", FixedPut) && Find(library_, "gtk_label_new", LabelNew) &&
         Find(library_, "gtk_label_set_text", LabelSetText) && Find(library_, "gtk_label_set_xalign", LabelSetXAlign) &&
         Find(library_, "gtk_label_set_yalign", LabelSetYAlign) &&
         Find(library_, "gtk_label_set_line_wrap", LabelSetLineWrap) &&
         Find(library_, "gtk_label_set_justify", LabelSetJustify) &&
         Find(library_, "gtk_label_set_max_width_chars", LabelSetMaxWidthChars) &&
         Find(library_, "gtk_container_add", ContainerAdd) &&
         Find(library_, "gtk_widget_set_size_request", WidgetSetSizeRequest) &&
         Find(library_, "gtk_widget_set_visible", WidgetSetVisible) &&
         Find(library_, "gtk_widget_set_name", WidgetSetName) && Find(library_, "gtk_widget_show", WidgetShow) &&
         Find(library_, "gtk_widget_destroy", WidgetDestroy) && Find(library_, "gtk_css_provider_new", CssProviderNew) &&
         Find(library_, "gtk_css_provider_load_from_data", CssProviderLoad) &&
         Find(library_, "gtk_style_context_add_provider_for_screen", AddStyleProvider) &&
         Find(library_, "gdk_screen_get_default", DefaultScreen) && Find(library_, "g_object_unref", ObjectUnref);
}
