// The parameter step: parameter strings that select, create, change or remove
// interfaces, and the pieces of them that it does nothing with.

#include <algorithm>

#include "Linkplan/net_cfg.h"
#include "Linkplan/preview.h"
#include "driver_index.h"
#include "messages.h"
#include "model_access.h"
#include "script_format.h"
#include "text_rules.h"

namespace Linkplan {

using namespace detail;

namespace {

// What a parameter string is, by its beginning.
enum class Kind { kSettings, kRemoval, kIgnored };

// The beginning is enough here: "drivers:x" counts as settings, although KeywordOf then finds
// kOther for its first piece.
Kind KindOf(std::string_view param) {
    if (PrefixMatch(param, "driver")) return Kind::kSettings;
    if (PrefixMatch(param, "remove")) return Kind::kRemoval;
    return Kind::kIgnored;
}

// The keywords of a settings parameter, compared exactly.
enum class Keyword { kDriver, kIpv4, kNetmask, kDhcp, kRoute, kOther };

// Case matters: "IPv4" is kOther.
Keyword KeywordOf(std::string_view keyword) {
    if (keyword == "driver") return Keyword::kDriver;
    if (keyword == "ipv4") return Keyword::kIpv4;
    if (keyword == "netmask") return Keyword::kNetmask;
    if (keyword == "dhcp") return Keyword::kDhcp;
    if (keyword == "defaultroutev4") return Keyword::kRoute;
    return Keyword::kOther;
}

// Applies the parameter strings of one call to the list, in order and in place. The selected
// interface and the last address carry over from one string to the next. When a piece fails, the
// changes of the pieces before it stay in the list.
class ParameterStep {
  public:
    explicit ParameterStep(EthList& list) : list_(list) {}

    // Keeps the string and its position for the messages of Fail. pieces_ and kv_ view into this
    // string, so they are good only during the call.
    void Apply(const std::string& param, std::size_t index) {
        param_ = &param;
        index_ = index;
        switch (KindOf(param)) {
            case Kind::kSettings:
                return Settings(param);
            case Kind::kRemoval:
                return Removal(param);
            case Kind::kIgnored:
                return;
        }
    }

  private:
    // Positions count from 1 in messages, while index_ counts from 0. The qualified call is needed
    // because this member hides the free function.
    [[noreturn]] void Fail(std::string_view piece, const std::string& what) const {
        detail::Fail(AtPiece(index_ + 1, *param_, piece), what);
    }

    // Only a missing ":" is an error. "defaultroutev4:" gives an empty value, which is accepted,
    // and anything after a second ":" is dropped.
    std::string_view Value(std::string_view piece, const std::vector<std::string_view>& kv) const {
        if (kv.size() < 2) Fail(piece, "has no value (no \":\")");
        return kv[1];
    }

    // Tells the two ways of having no selection apart: a removal that matched nothing, or no
    // "driver" piece so far.
    EthInfo& Current(std::string_view piece) const {
        if (current_) return *current_;
        if (!clearedBy_.empty()) {
            Fail(piece, "no interface is selected (the removal " + clearedBy_ +
                            " before it matched no interface)");
        }
        Fail(piece, "no interface is selected (no \"driver\" piece before it)");
    }

    // A new selection also forgets an unmatched removal, so that a later message does not blame
    // it.
    void Select(std::shared_ptr<EthInfo> eth) {
        current_ = std::move(eth);
        clearedBy_.clear();
    }

    // The index over the list as it stands, made when a piece first needs
    // it; the step keeps it up to date from then on.
    DriverIndex<std::shared_ptr<EthInfo>>& Index() {
        if (!indexed_) {
            byDriver_.Reserve(list_.size());
            for (std::size_t i = 0; i < list_.size(); ++i) {
                // The list belongs to the host and may hold null pointers, which have no name to
                // index.
                if (!list_[i]) detail::Fail(AtInterface(i, nullptr), kNullRecord);
                byDriver_.Add(list_[i]->strDriver, list_[i]);
            }
            indexed_ = true;
        }
        return byDriver_;
    }

    void Settings(std::string_view param) {
        Split(param, ';', pieces_);
        for (const std::string_view piece : pieces_) {
            Split(piece, ':', kv_);
            switch (KeywordOf(kv_[0])) {
                case Keyword::kDriver:
                    SelectOrCreate(Value(piece, kv_));
                    break;
                case Keyword::kIpv4: {
                    const std::string_view address = Value(piece, kv_);
                    last_ = std::make_shared<IPInfo>(std::string(address), "0.0.0.0");
                    Current(piece).IPs.push_back(last_);
                    break;
                }
                case Keyword::kNetmask:
                    // Without an address the piece is skipped whole; even a missing value goes
                    // unreported here.
                    if (last_) last_->NetMask(std::string(Value(piece, kv_)));
                    break;
                case Keyword::kDhcp: {
                    const std::string_view text = Value(piece, kv_);
                    // The order of the checks decides the message: missing value first, then
                    // missing interface, then a bad number. Any value from 1 to 255 switches DHCP
                    // on.
                    EthInfo& eth = Current(piece);
                    const auto number = ParseByte(text);
                    if (!number)
                        Fail(piece, "the value " + Quote(text) + " is not a number from 0 to 255");
                    eth.blDHCP = *number != 0;
                    break;
                }
                case Keyword::kRoute: {
                    const std::string_view gateway = Value(piece, kv_);
                    Current(piece).RouteV4(std::string(gateway));
                    break;
                }
                case Keyword::kOther:
                    break;
            }
        }
    }

    // The last interface of the name, or a new one appended. The first few
    // look from the end of the list, where they mostly find their interface
    // at once; an index of the names pays off only for many.
    void SelectOrCreate(std::string_view driver) {
        // The first four calls scan and the fifth builds the index, unless a removal has built it
        // before. Both ways must pick the same interface, the last of its name.
        if (!indexed_ && ++scans_ <= kScans) {
            for (std::size_t i = list_.size(); i-- > 0;) {
                if (!list_[i]) detail::Fail(AtInterface(i, nullptr), kNullRecord);
                if (list_[i]->strDriver == driver) return Select(list_[i]);
            }
            auto eth = ModelAccess::NewEth(std::string(driver), names_.get());
            // The list gets a copy of the pointer; the other is moved into the selection.
            list_.push_back(eth);
            return Select(std::move(eth));
        }
        auto& index = Index();
        if (const auto* named = index.Find(driver)) return Select(named->last());
        auto eth = ModelAccess::NewEth(std::string(driver), names_.get());
        list_.push_back(eth);
        // Keyed by the record's own name, not by driver, whose text belongs to the parameter
        // string. It has to come before the move below empties eth.
        index.Add(eth->strDriver, eth);
        Select(std::move(eth));
    }

    void Removal(std::string_view param) {
        Split(param, ';', pieces_);
        const std::string_view piece = pieces_[0];
        Split(piece, ':', kv_);
        // The beginning matched, but "removed:a" is another keyword: it changes nothing, not even
        // the selection.
        if (kv_[0] != "remove") return;
        // The selection goes before the search, so after an unmatched removal a piece that needs
        // an interface fails and names this removal.
        current_.reset();
        clearedBy_ = Quote(piece) + " of parameter " + std::to_string(index_ + 1);
        // Comes before the value is asked for, so on an empty list "remove" without a ":" is no
        // error.
        if (list_.empty()) return;
        const std::string_view driver = Value(piece, kv_);
        auto& index = Index();
        const auto* named = index.Find(driver);
        if (named == nullptr) return;
        // Removal takes the first interface of a name, selection the last: with a, b, a in the
        // list, "remove:a" drops the front one and "driver:a" picks the one at the end. The
        // pointer is copied because DropFirst changes the entry that named points to.
        std::shared_ptr<EthInfo> eth = named->first;
        index.DropFirst(driver);
        list_.erase(std::find(list_.begin(), list_.end(), eth));
        // The index views the record's name: the record stays alive as long
        // as the step does.
        removed_.push_back(eth);
        // The removed record becomes the selection, so it can still be changed although it is no
        // longer in the list.
        Select(std::move(eth));
    }

    EthList& list_;
    const std::string* param_ = nullptr;
    std::size_t index_ = 0;
    std::shared_ptr<EthInfo> current_;
    std::string clearedBy_;  // the removal that left no interface selected
    std::shared_ptr<IPInfo> last_;
    std::vector<std::string_view> pieces_;
    std::vector<std::string_view> kv_;
    static constexpr int kScans = 4;
    int scans_ = 0;
    DriverIndex<std::shared_ptr<EthInfo>> byDriver_;
    bool indexed_ = false;
    EthList removed_;
    LazyNames names_;
};

}  // namespace

void NetCfg::fnCheck_Parameter(const std::optional<std::vector<std::string>>& aryParam) {
    // Done before the check for an absent array, so the list exists even when the call fails.
    if (!liaEth) liaEth.emplace();
    if (!aryParam) Fail("aryParam", "the array of parameter strings is absent");
    GuardMemory([] { return std::string("aryParam"); },
                [&] {
                    ParameterStep step(*liaEth);
                    for (std::size_t i = 0; i < aryParam->size(); ++i)
                        step.Apply((*aryParam)[i], i);
                });
}

void NetCfg::fnCheck_Parameter(std::initializer_list<std::string> aryParam) {
    std::optional<std::vector<std::string>> params;
    // Copying the strings can run out of memory, so it has a guard of its own; the call below
    // brings its own.
    GuardMemory([] { return std::string("aryParam"); }, [&] { params.emplace(aryParam); });
    fnCheck_Parameter(params);
}

// Follows ParameterStep without a model, so a change to what the step skips has to be made here
// too. Values are not checked: "dhcp:x" is not listed, although the step fails on it. A removal
// whose name matches no interface is not listed either, since that depends on the list.
std::vector<IgnoredPiece> IgnoredPieces(const std::vector<std::string>& aryParam) {
    std::vector<IgnoredPiece> ignored;
    std::vector<std::string_view> pieces;
    std::vector<std::string_view> kv;
    // Declared outside the loop because the step keeps its last address across parameters; an
    // "ipv4" in the first string makes a "netmask" in the second count.
    bool address = false;  // whether an "ipv4" piece came before
    for (std::size_t i = 0; i < aryParam.size(); ++i) {
        const std::string& param = aryParam[i];
        auto add = [&](std::string_view piece, std::string reason) {
            ignored.push_back({i + 1, std::string(piece), std::move(reason)});
        };
        const Kind kind = KindOf(param);
        if (kind == Kind::kIgnored) {
            add(param, "the parameter begins with neither \"driver\" nor \"remove\"");
            continue;
        }
        Split(param, ';', pieces);
        if (kind == Kind::kRemoval) {
            Split(pieces[0], ':', kv);
            if (kv[0] != "remove")
                add(pieces[0], "the keyword " + Quote(kv[0]) + " is not \"remove\"");
            // These are listed even when the first piece was reported itself: "removed:a;x" gives
            // two entries.
            for (std::size_t k = 1; k < pieces.size(); ++k)
                add(pieces[k], "a removal parameter uses its first piece alone");
            continue;
        }
        for (const std::string_view piece : pieces) {
            Split(piece, ':', kv);
            switch (KeywordOf(kv[0])) {
                case Keyword::kIpv4:
                    address = true;
                    break;
                case Keyword::kNetmask:
                    if (!address) add(piece, "no \"ipv4\" piece before it made an address");
                    break;
                case Keyword::kOther:
                    add(piece, "the keyword " + Quote(kv[0]) +
                                   " is none of driver, ipv4, netmask, dhcp, defaultroutev4");
                    break;
                case Keyword::kDriver:
                case Keyword::kDhcp:
                case Keyword::kRoute:
                    break;
            }
        }
    }
    return ignored;
}

}  // namespace Linkplan
