// Gives every unset required field of a message, and of the sub-messages it
// holds, its declared default, so that a message built with only the fields
// that matter still parses on the other side (the parse checks required
// fields). The simulated exchange builds its answers this way, and tests their
// messages.
#pragma once

namespace google::protobuf {
class Message;
}

void FillRequired(google::protobuf::Message& msg);
