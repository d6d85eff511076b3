#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _AtspiEvent AtspiEvent;
typedef struct _AtspiEventListener AtspiEventListener;

// A program's window as screen readers see it: through AT-SPI, the
// accessibility bus of the desktop session, which the toolkit answers from
// inside the program.
class AccessibleWindow {
 public:
  struct Label {
    std::string Text;
    int Left, Top, Width, Height;  // in the window
    bool operator==(const Label& other) const {
      return Text == other.Text && Left == other.Left && Top == other.Top && Width == other.Width &&
             Height == other.Height;
    }
  };

  AccessibleWindow();
  ~AccessibleWindow();
  AccessibleWindow(const AccessibleWindow&) = delete;
  AccessibleWindow& operator=(const AccessibleWindow&) = delete;

  // Waits for the frame captioned `caption` of the application `name`.
  bool Find(const std::string& name, const std::string& caption, std::chrono::milliseconds timeout);
  // The labels on screen, top to bottom, left to right.
  std::vector<Label> ShownLabels();
  // Whether the window manager may let the players resize it.
  bool Resizable();
  // Whether a label with `text` came into view or went out of it since
  // this object was made: the program tells each change as it makes it,
  // so that a label shown for a moment is seen even when no read came
  // while it was shown.
  bool SawShown(const std::string& text);

 private:
  void Collect(AtspiAccessible* object, std::vector<Label>& labels);
  // Takes the changes that have come.
  void Pump();
  static void OnShowing(AtspiEvent* event, void* window);

  AtspiAccessible* frame_ = nullptr;
  AtspiEventListener* listener_ = nullptr;
  std::vector<std::string> changed_;
};

// For failure messages.
void PrintTo(const AccessibleWindow::Label& label, std::ostream* os);
