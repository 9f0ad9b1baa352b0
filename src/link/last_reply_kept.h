#pragma once
// A command that puts the phone back after an operation stopped (its
// character set, after Cancel) is no step of that operation: while one of
// these lives, the commands sent leave how the operation's last command
// ended (Modulo1::LastAtReply, and AbortRequested) as it was, so that the
// callers that ask afterwards still read why it stopped.

#include "link/at_results.h"

namespace AtEngine {

class LastReplyKept
{
public:
    LastReplyKept();
    ~LastReplyKept();
    LastReplyKept(const LastReplyKept &) = delete;
    LastReplyKept &operator=(const LastReplyKept &) = delete;

private:
    AtReply reply_;
    bool abortRequested_;
};

} // namespace AtEngine
