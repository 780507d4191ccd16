#pragma once

// The start-up script netload.cfg: the kinds of line, how a line is
// recognised, and the exact lines the writer produces from the model.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Linkplan/net_cfg.h"
#include "byte_buffer.h"

namespace Linkplan::detail {

enum class LineKind { kComment, kInterfaceList, kAddress, kDhcpClient, kDefaultRoute, kOther };

// The first rule that holds decides: comment, interface list, address, DHCP
// client, default route; everything else is kOther and carries nothing.
LineKind Recognise(std::string_view line);

using EthList = std::vector<std::shared_ptr<EthInfo>>;

// Raises Error, naming the first, for a null record in the list: an
// interface, or an address of one. Making the script raises it too.
void CheckRecords(const EthList& list);

// The whole script for a model, in the writer's order: as lines, and as the
// file's bytes (every line followed by CR LF, in the ANSI code page), which
// are the same as LinesToAnsiBytes(ScriptLines(list)) built without a string
// per line.
std::vector<std::string> ScriptLines(const EthList& list);
std::string ScriptBytes(const EthList& list);

// The script's bytes with what the writer needs to know of its text, learnt
// while it was made.
struct ScriptText {
    ByteBuffer bytes;
    // The text was all ASCII, so the bytes are the text itself.
    bool ascii = true;
    // No value put a byte below 0x0E in the text (CR, LF and NUL among them):
    // only the line ends did.
    bool clean = true;
};
ScriptText MakeScript(const EthList& list);

// The number of lines the script of a model has.
std::size_t ScriptLineCount(const EthList& list);

}  // namespace Linkplan::detail
