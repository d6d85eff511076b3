/*
 * Looks at another program's window through AT-SPI and keeps what it learns in two ways. Find
 * polls the desktop's applications until the wanted frame shows and holds a reference to it in
 * frame_, which ShownLabels and Resizable then read. Apart from that, the listener set up in the
 * constructor notes the names of labels whose showing state changed, and this needs no frame.
 * Those events are handled on the caller's thread, when Pump runs the default GLib context.
 */
#include "accessible_window.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <ostream>
#include <thread>

namespace {

// Takes over the string that an AT-SPI getter returns: copies it, then frees it. A null from a
// failed call becomes an empty text.
std::string Text(gchar* text) {
  std::string copy = text != nullptr ? text : "";
  g_free(text);
  return copy;
}

bool Has(AtspiAccessible* object, AtspiStateType state) {
  AtspiStateSet* states = atspi_accessible_get_state_set(object);
  const bool has = atspi_state_set_contains(states, state);
  g_object_unref(states);
  return has;
}

}  // namespace

AccessibleWindow::AccessibleWindow() {
  atspi_init();
  // Starts the session's accessibility bus and its registry now, so that a
  // program started later is seen as soon as it is there, and knows from
  // its start that the changes of what shows are listened to.
  listener_ = atspi_event_listener_new(OnShowing, this, nullptr);
  atspi_event_listener_register(listener_, "object:state-changed:showing", nullptr);
  AtspiAccessible* desktop = atspi_get_desktop(0);
  atspi_accessible_get_child_count(desktop, nullptr);
  g_object_unref(desktop);
}

AccessibleWindow::~AccessibleWindow() {
  if (frame_ != nullptr) g_object_unref(frame_);
  // The listener holds a bare pointer to this object, so it is deregistered, under the same event
  // name as it was registered, before the object goes.
  atspi_event_listener_deregister(listener_, "object:state-changed:showing", nullptr);
  g_object_unref(listener_);
}

// The event is this callback's own to free, whether or not its source is a label.
void AccessibleWindow::OnShowing(AtspiEvent* event, void* window) {
  if (event->source != nullptr && atspi_accessible_get_role(event->source, nullptr) == ATSPI_ROLE_LABEL)
    static_cast<AccessibleWindow*>(window)->changed_.push_back(Text(atspi_accessible_get_name(event->source, nullptr)));
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

void AccessibleWindow::Pump() {
  // FALSE keeps the iteration from blocking: the loop ends as soon as nothing is ready.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

bool AccessibleWindow::SawShown(const std::string& text) {
  Pump();
  return std::find(changed_.begin(), changed_.end(), text) != changed_.end();
}

bool AccessibleWindow::Find(const std::string& name, const std::string& caption,
                            std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  // The test comes last, so even a timeout of zero gets one full look.
  do {
    Pump();
    AtspiAccessible* desktop = atspi_get_desktop(0);
    const int apps = atspi_accessible_get_child_count(desktop, nullptr);
    for (int i = 0; i < apps && frame_ == nullptr; ++i) {
      AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
      if (app == nullptr) continue;
      if (Text(atspi_accessible_get_name(app, nullptr)) == name) {
        const int windows = atspi_accessible_get_child_count(app, nullptr);
        for (int j = 0; j < windows && frame_ == nullptr; ++j) {
          AtspiAccessible* window = atspi_accessible_get_child_at_index(app, j, nullptr);
          if (window == nullptr) continue;
          if (atspi_accessible_get_role(window, nullptr) == ATSPI_ROLE_FRAME &&
              Text(atspi_accessible_get_name(window, nullptr)) == caption && Has(window, ATSPI_STATE_SHOWING)) {
            // The reference moves to frame_ and is not dropped here; the destructor releases it.
            frame_ = window;
          } else {
            g_object_unref(window);
          }
        }
      }
      g_object_unref(app);
    }
    g_object_unref(desktop);
    if (frame_ != nullptr) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

// Walks the tree depth first. Children of a label are not visited, while other objects are entered
// even when they are not showing themselves.
void AccessibleWindow::Collect(AtspiAccessible* object, std::vector<Label>& labels) {
  const int children = atspi_accessible_get_child_count(object, nullptr);
  for (int i = 0; i < children; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr);
    if (child == nullptr) continue;
    if (atspi_accessible_get_role(child, nullptr) == ATSPI_ROLE_LABEL) {
      if (Has(child, ATSPI_STATE_SHOWING)) {
        Label label{Text(atspi_accessible_get_name(child, nullptr)), 0, 0, 0, 0};
        AtspiComponent* component = atspi_accessible_get_component_iface(child);
        if (component != nullptr) {
          AtspiRect* place = atspi_component_get_extents(component, ATSPI_COORD_TYPE_WINDOW, nullptr);
          // A label without a component or extents keeps zeros for its place.
          if (place != nullptr) label = Label{label.Text, place->x, place->y, place->width, place->height};
          g_free(place);
          g_object_unref(component);
        }
        labels.push_back(label);
      }
    } else {
      Collect(child, labels);
    }
    g_object_unref(child);
  }
}

std::vector<AccessibleWindow::Label> AccessibleWindow::ShownLabels() {
  std::vector<Label> labels;
  Pump();
  if (frame_ == nullptr) return labels;
  // Read afresh from the program: a state kept from an earlier read may be
  // an old one.
  atspi_accessible_clear_cache(frame_);
  Collect(frame_, labels);
  // Labels at left 200, top 10; left 5, top 40; and left 20, top 10 come out as 20,10, then
  // 200,10, then 5,40.
  std::sort(labels.begin(), labels.end(),
            [](const Label& a, const Label& b) { return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left; });
  return labels;
}

// False until Find has succeeded.
bool AccessibleWindow::Resizable() { return frame_ != nullptr && Has(frame_, ATSPI_STATE_RESIZABLE); }

void PrintTo(const AccessibleWindow::Label& label, std::ostream* os) {
  *os << "\"" << label.Text << "\" at " << label.Left << "," << label.Top << " size " << label.Width << "x"
      << label.Height;
}
