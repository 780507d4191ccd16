#pragma once

/// \file
/// What a write would do, without doing it: the planned files, the dropped
/// lines, the parameter pieces that do nothing, and where a node's files lie.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Linkplan/export.h"
#include "Linkplan/net_cfg.h"

namespace Linkplan {

/// One file that `NetCfg::fnWrite_Net7Cfg` would write.
struct PlannedFile {
    /// Where it lies on this system (the composed node path, mapped as the
    /// library maps it when it opens the file).
    std::string path;
    /// The bytes the write would give it.
    std::string content;
};

/// The files that `cfg.fnWrite_Net7Cfg(strNode, ...)` would write now, in the
/// order it writes them (DHCP client files, sysctl0.cfg, sysctl.cfg, and
/// netload.cfg last), with their new content. Reads and writes nothing and
/// leaves the model unchanged. Raises `Error` where the write would.
///
/// ```
/// for (const Linkplan::PlannedFile& file : Linkplan::PreviewWrite(cfg, "NodeA"))
///     std::cout << file.path << ": " << file.content.size() << " bytes\n";
/// ```
LINKPLAN_EXPORT std::vector<PlannedFile> PreviewWrite(const NetCfg& cfg, std::string_view strNode);

/// A file as the library finds it when it reads a node's file.
struct FoundFile {
    /// Whether there is anything of that name (a file, a link, a FIFO...).
    bool exists = false;
    /// Its bytes; absent when it cannot be read.
    std::optional<std::string> bytes;
    /// Why it cannot be read, for a person; empty when it was read.
    std::string why;
};

/// Reads the file at \p path (a path as `PlannedFile::path` gives it) as the
/// library reads a node's file: only a regular file is read, never through a
/// symbolic link, and the file is opened without waiting (a FIFO swapped in
/// never blocks) before what was opened is looked at. Raises `Error` only
/// when memory runs out.
LINKPLAN_EXPORT FoundFile ReadFoundFile(const std::string& path);

/// A line of the script as last read that a write would drop.
struct DroppedLine {
    /// 1-based line number in `aryNetload`.
    std::size_t number;
    /// The line as read, without its line break.
    std::string text;
};

/// The lines of `cfg.aryNetload` (the script as last read) that the reader
/// took nothing from and that the script written from the model now would
/// not hold: comments, commands of other tools, lines that no rule
/// recognises. Lines the model regenerates (interface list, address, DHCP
/// client and default route lines the reader used) are never listed, even
/// when their values change. Empty when nothing has been read or when
/// `liaEth` is absent. Raises `Error` where reading the lines would.
///
/// ```
/// for (const Linkplan::DroppedLine& line : Linkplan::DroppedLines(cfg))
///     std::cerr << "line " << line.number << " will be dropped: " << line.text << '\n';
/// ```
LINKPLAN_EXPORT std::vector<DroppedLine> DroppedLines(const NetCfg& cfg);

/// A piece of a parameter string that `NetCfg::fnCheck_Parameter` does
/// nothing with.
struct IgnoredPiece {
    /// 1-based position of the parameter string in the array.
    std::size_t parameter;
    /// The piece as given; the whole string when it is ignored as a whole.
    std::string piece;
    /// Why it does nothing, for a person.
    std::string reason;
};

/// The pieces of \p aryParam that `cfg.fnCheck_Parameter(aryParam)` applies
/// to nothing, in order: parameter strings that begin with neither "driver"
/// nor "remove", pieces of a settings parameter whose keyword is none of
/// "driver", "ipv4", "netmask", "dhcp" and "defaultroutev4" (letter case
/// counts), "netmask" pieces before any "ipv4" piece of the array, and the
/// pieces of a removal parameter after its first, or its first when that is
/// not exactly "remove". Looks at the strings alone: reads nothing, raises
/// nothing of its own.
LINKPLAN_EXPORT std::vector<IgnoredPiece> IgnoredPieces(const std::vector<std::string>& aryParam);

/// The pieces of \p aryParam that `cfg.fnCheck_Parameter(aryParam)` would
/// apply to nothing that a write of \p cfg holds, in order: those of
/// `IgnoredPieces(aryParam)`, and, seen against the model as it stands now,
/// - removal parameters (first keyword exactly "remove") that match no
///   interface when they come (the list with the changes of the parameters
///   before them);
/// - "ipv4", "dhcp" and "defaultroutev4" pieces whose interface the call
///   removes (before or after the piece), and "netmask" pieces whose
///   address belongs to such an interface: the call changes a record that
///   is no longer in `liaEth` when it ends.
/// Call it before `fnCheck_Parameter`. Reads and changes nothing (the step
/// runs on copies of the records); raises `Error` where
/// `cfg.fnCheck_Parameter(aryParam)` would.
///
/// ```
/// const std::vector<std::string> params{"remove:ie1g9", "driver:ie1g0;dhcp:1"};
/// for (const Linkplan::IgnoredPiece& piece : Linkplan::IgnoredPieces(cfg, params))
///     std::cerr << piece.parameter << " \"" << piece.piece << "\": " << piece.reason << '\n';
/// cfg.fnCheck_Parameter(params);
/// ```
LINKPLAN_EXPORT std::vector<IgnoredPiece> IgnoredPieces(const NetCfg& cfg,
                                                        const std::vector<std::string>& aryParam);

/// Where the library reads and writes the file \p file (for example
/// "netload.cfg") of node \p strNode on this system: the configuration
/// directory, the node, "etc\", the file, mapped as described at `NetCfg`.
/// Reads and changes nothing, raises nothing.
LINKPLAN_EXPORT std::string NodeFilePath(const NetCfg& cfg, std::string_view strNode,
                                         std::string_view file);

}  // namespace Linkplan
