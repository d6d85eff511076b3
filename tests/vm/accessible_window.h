#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;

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

 private:
  void Collect(AtspiAccessible* object, std::vector<Label>& labels);

  AtspiAccessible* frame_ = nullptr;
};

// For failure messages.
void PrintTo(const AccessibleWindow::Label& label, std::ostream* os);
