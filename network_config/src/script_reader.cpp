#include "script_reader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "address_pool.h"
#include "driver_index.h"
#include "messages.h"
#include "model_access.h"
#include "text_rules.h"

namespace Linkplan::detail {

namespace {

// The interfaces and address records that a script of size bytes of text
// may give: one for every 16 bytes, and 256 more. Each address line of a
// name gives every interface of that name a record of its own, so without a
// bound a small file of names listed many times (a few hundred kilobytes)
// would make a model of many gigabytes; with it, the model stays within a
// small multiple of the file's size.
std::size_t RecordBudget(std::size_t size) { return size / 16 + 256; }

class ScriptParser {
  public:
    ScriptParser(EthList& list, const std::string& source, std::size_t size)
        : list_(list), source_(source), size_(size), budget_(RecordBudget(size)) {}

    // Whether the model took something from the line handled last.
    bool took() const { return took_; }

    void Line(std::string_view line, std::size_t number) {
        number_ = number;
        took_ = false;
        switch (Recognise(line)) {
            case LineKind::kInterfaceList:
                return InterfaceList(line);
            case LineKind::kAddress:
                return Address(line);
            case LineKind::kDhcpClient:
                return DhcpClient(line);
            case LineKind::kDefaultRoute:
                return DefaultRoute(line);
            case LineKind::kComment:
            case LineKind::kOther:
                return;
        }
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        detail::Fail(AtLine(source_, number_), what);
    }

    // The first pieces of a line at blanks, as many as the rule looks at:
    // found in place, the rest of the line is not cut.
    void Cut(std::string_view line, std::size_t count) {
        cut_ = SplitFirst(line, ' ', first_, count);
    }

    // Takes count records from the budget, or raises Error when it would be
    // spent.
    void Spend(std::size_t count) {
        if (count > budget_ - records_) {
            Fail("the script gives more than " + std::to_string(budget_) +
                 " interfaces and addresses, too many for its " + std::to_string(size_) +
                 " bytes (each address line of a name gives every interface of that name an "
                 "address of its own)");
        }
        records_ += count;
    }

    std::string_view Need(std::size_t i, const char* what) const {
        if (i >= cut_) Fail(what);
        return first_[i];
    }

    void InterfaceList(std::string_view line) {
        Split(line, ' ', pieces_);
        Spend(static_cast<std::size_t>(
            std::count_if(pieces_.begin(), pieces_.end(), [](std::string_view piece) {
                return !PrefixMatch(piece, "istack.rta") && !PrefixMatch(piece, "-i");
            })));
        // Room for the whole line at once, growing at least twofold so that
        // many short interface lines stay linear.
        const std::size_t need = list_.size() + pieces_.size();
        if (need > list_.capacity()) list_.reserve(std::max(need, 2 * list_.capacity()));
        byDriver_.Reserve(need);
        // Adding may move the index's entries.
        lastNamed_ = nullptr;
        for (const std::string_view piece : pieces_) {
            if (PrefixMatch(piece, "istack.rta") || PrefixMatch(piece, "-i")) continue;
            auto eth = ModelAccess::NewEth(std::string(piece), names_.get());
            byDriver_.Add(eth->strDriver, eth.get());
            list_.push_back(std::move(eth));
        }
        // The writer regenerates the line from the model, also one that
        // names no interface.
        took_ = true;
    }

    void Address(std::string_view line) {
        if (list_.empty()) return;
        Cut(line, 6);
        const std::string_view driver = Need(1, "address line has no driver name (piece 1)");
        const DriverIndex<EthInfo*>::Entry* named = Named(driver);
        if (named == nullptr || driver == "lo0") return;
        const std::string_view family = Need(2, "address line has no family word (piece 2)");
        std::shared_ptr<IPInfo> proto;
        if (family == "inet6") {
            const std::string_view address = Need(3, "IPv6 address line has no address (piece 3)");
            const std::string_view text =
                Need(5, "IPv6 address line has no prefix length (piece 5)");
            const auto prefix = ParseByte(text);
            if (!prefix)
                Fail("IPv6 prefix length " + Quote(text) + " is not a number from 0 to 255");
            proto = pool_.Make(std::string(), *prefix);
            ModelAccess::SetV6(*proto, address);
        } else if (family == "inet") {
            const std::string_view address = Need(3, "IPv4 address line has no address (piece 3)");
            const std::string_view mask = Need(5, "IPv4 address line has no net mask (piece 5)");
            proto = pool_.Make();
            ModelAccess::SetV4(*proto, address, mask);
        } else {
            return;
        }
        Spend(1 + named->more.size());
        // Every interface of that name receives a record of its own; the
        // last one takes the record made here.
        if (named->more.empty()) {
            AddAddress(*named->first, std::move(proto));
        } else {
            AddAddress(*named->first, pool_.Make(*proto));
            for (std::size_t k = 0; k + 1 < named->more.size(); ++k)
                AddAddress(*named->more[k], pool_.Make(*proto));
            AddAddress(*named->more.back(), std::move(proto));
        }
        took_ = true;
    }

    // Interfaces mostly carry a few addresses: room for four at the first
    // spares the vector growing one by one.
    static void AddAddress(EthInfo& eth, std::shared_ptr<IPInfo> ip) {
        if (eth.IPs.empty()) eth.IPs.reserve(4);
        eth.IPs.push_back(std::move(ip));
    }

    void DhcpClient(std::string_view line) {
        Cut(line, 4);
        const std::string_view option = Need(1, "DHCP client line has no option (piece 1)");
        if (!PrefixMatch(option, "-c") || list_.empty()) return;
        const std::string_view driver = Need(3, "DHCP client line has no driver name (piece 3)");
        if (const DriverIndex<EthInfo*>::Entry* named = Named(driver)) {
            named->first->blDHCP = true;
            took_ = true;
        }
    }

    void DefaultRoute(std::string_view line) {
        Cut(line, 5);
        const std::string_view option = Need(1, "default route line has no option (piece 1)");
        if (!PrefixMatch(option, "-q")) return;
        const std::string_view word = Need(3, "default route line has no \"default\" (piece 3)");
        if (!PrefixMatch(word, "default") || list_.empty()) return;
        const std::string_view gateway = Need(4, "default route line has no gateway (piece 4)");
        took_ = true;
        // The gateway always goes to the first interface. The writer gives
        // every interface without a gateway an empty route line, so an empty
        // gateway must not wipe out one that an earlier line of the file set.
        if (gateway.empty() && gatewaySet_) return;
        list_.front()->RouteV4(std::string(gateway));
        gatewaySet_ = !gateway.empty();
    }

    // The interfaces of a driver name; the address lines of one interface
    // mostly follow each other, so the last one found is tried first.
    const DriverIndex<EthInfo*>::Entry* Named(std::string_view driver) {
        if (lastNamed_ != nullptr && SameText(driver, lastNamed_->name)) return lastNamed_;
        const DriverIndex<EthInfo*>::Entry* named = byDriver_.Find(driver);
        if (named != nullptr) lastNamed_ = named;
        return named;
    }

    EthList& list_;
    const std::string& source_;
    std::size_t size_;
    std::size_t budget_;
    std::size_t records_ = 0;
    std::size_t number_ = 0;
    std::vector<std::string_view> pieces_;  // of an interface list
    std::string_view first_[6];
    std::size_t cut_ = 0;
    DriverIndex<EthInfo*> byDriver_;
    const DriverIndex<EthInfo*>::Entry* lastNamed_ = nullptr;
    AddressPool pool_;
    LazyNames names_;
    bool gatewaySet_ = false;
    bool took_ = false;
};

}  // namespace

namespace {

// Stores lines into a vector in place of what it held: the strings already
// there take the new lines in their own storage, so that reading a node
// again allocates for no line that fits where the last read had one. What
// was not stored again is dropped at the end, also when an error ends it.
class LineStore {
  public:
    explicit LineStore(std::vector<std::string>& lines) : lines_(lines) {}
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;
    ~LineStore() {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(stored_), lines_.end());
    }

    void Reserve(std::size_t count) {
        if (count > lines_.capacity()) lines_.reserve(count);
    }
    void Put(std::string_view line) {
        if (stored_ < lines_.size()) {
            lines_[stored_].assign(line);
        } else {
            lines_.emplace_back(line);
        }
        ++stored_;
    }

  private:
    std::vector<std::string>& lines_;
    std::size_t stored_ = 0;
};

}  // namespace

void ParseScriptText(std::string_view text, EthList& list, const std::string& source,
                     std::vector<std::string>* lines) {
    ScriptParser parser(list, source, text.size());
    std::size_t number = 0;
    if (lines == nullptr) {
        ForEachLine(text, [&](std::string_view line) { parser.Line(line, ++number); });
        return;
    }
    LineStore store(*lines);
    // Room for all of them at once, counted first: the vector never holds
    // more than the lines (a file of line breaks alone has one for each
    // byte), and never grows.
    std::size_t count = 0;
    ForEachLine(text, [&](std::string_view) { ++count; });
    store.Reserve(count);
    try {
        ForEachLine(text, [&](std::string_view line) {
            store.Put(line);
            parser.Line(line, ++number);
        });
    } catch (...) {
        // Every line is kept, also those after the one that stopped the
        // reader (an Error, or memory running out in the parse).
        std::size_t seen = 0;
        ForEachLine(text, [&](std::string_view line) {
            if (++seen > number) store.Put(line);
        });
        throw;
    }
}

void ParseScript(const std::vector<std::string>& lines, EthList& list, const std::string& source,
                 std::vector<bool>* used) {
    // The same budget as the text that these lines came from.
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    ScriptParser parser(list, source, size);
    if (used != nullptr) used->assign(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        parser.Line(lines[i], i + 1);
        if (used != nullptr) (*used)[i] = parser.took();
    }
}

}  // namespace Linkplan::detail
