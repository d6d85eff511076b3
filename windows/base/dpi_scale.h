#pragma once

// The layout is made for 96 pixels per inch and grows with the screen's.
class DpiScale {
 public:
  explicit DpiScale(int pixelsPerInch) : pixelsPerInch_(pixelsPerInch) {}
  int operator()(int length) const;

 private:
  int pixelsPerInch_;
};

// Vertical pixels per inch of the primary screen.
int ScreenPixelsPerInch();
