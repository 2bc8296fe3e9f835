/*
** trace_deck.h: the whole trace of a deck held in memory, through the same
** host sequence the program runs on a file (session/host_driver.h). The
** trace stands on the session, not the other way: the sequence knows only
** the HostSide it drives.
*/
#ifndef WMLHOST_TRACE_TRACE_DECK_H
#define WMLHOST_TRACE_TRACE_DECK_H

#include <string>
#include <vector>

#include "host/filter_api.h"
#include "wmlhost/session/host_driver.h"

/* The trace text of the deck in bytes, a line feed after every line; the
** stopping points of the reads that stopped go to stops when given. */
std::string TraceDeck(VwGetRtnsFn getRtns, const std::string& bytes, const DriveOptions& options = {},
                      std::vector<StopPoint>* stops = nullptr);

#endif
