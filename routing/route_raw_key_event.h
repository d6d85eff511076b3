#pragma once

#include "mapped_key_sender.h"
#include "prompt_labels.h"
#include "raw_key_event.h"
#include "routing_state.h"

// Decides one raw keyboard event: it assigns a keyboard to a player, is
// routed through a player's table, or is ignored.
void RouteRawKeyEvent(RoutingState& state, const RawKeyEvent& event, PromptLabels& labels,
                      MappedKeySender& sender);
