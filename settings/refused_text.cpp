#include "refused_text.h"

std::string RefusedTextMessage(const RefusedText& refused) { return "Cant convert this number: " + refused.Text; }
