// The parameter step: parameter strings that select, create, change or remove
// interfaces, and the pieces of them that it does nothing with.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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

// What a step did with the pieces that change a record, and with the
// removals, for the report of the pieces that do nothing.
class PieceWatcher {
  public:
    virtual ~PieceWatcher() = default;
    // Piece number piece of parameter param changed record (an "ipv4",
    // "dhcp" or "defaultroutev4" piece), or the address of record (a
    // "netmask" piece).
    virtual void Changed(std::size_t param, std::size_t piece, std::string_view text,
                         const EthInfo& record) = 0;
    // A removal parameter removed record, or (record null) matched nothing.
    virtual void Removed(std::size_t param, std::string_view text, const EthInfo* record) = 0;
};

class ParameterStep {
  public:
    explicit ParameterStep(EthList& list, PieceWatcher* watcher = nullptr)
        : list_(list), watcher_(watcher) {}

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
        for (std::size_t k = 0; k < pieces_.size(); ++k) {
            const std::string_view piece = pieces_[k];
            Split(piece, ':', kv_);
            switch (KeywordOf(kv_[0])) {
                case Keyword::kDriver:
                    SelectOrCreate(Value(piece, kv_));
                    break;
                case Keyword::kIpv4: {
                    const std::string_view address = Value(piece, kv_);
                    EthInfo& eth = Current(piece);
                    last_ = std::make_shared<IPInfo>(std::string(address), "0.0.0.0");
                    eth.IPs.push_back(last_);
                    lastOwner_ = &eth;
                    Watch(k, piece, eth);
                    break;
                }
                case Keyword::kNetmask:
                    if (last_) {
                        last_->NetMask(std::string(Value(piece, kv_)));
                        Watch(k, piece, *lastOwner_);
                    }
                    break;
                case Keyword::kDhcp: {
                    const std::string_view text = Value(piece, kv_);
                    EthInfo& eth = Current(piece);
                    const auto number = ParseByte(text);
                    if (!number)
                        Fail(piece, "the value " + Quote(text) + " is not a number from 0 to 255");
                    eth.blDHCP = *number != 0;
                    Watch(k, piece, eth);
                    break;
                }
                case Keyword::kRoute: {
                    const std::string_view gateway = Value(piece, kv_);
                    EthInfo& eth = Current(piece);
                    eth.RouteV4(std::string(gateway));
                    Watch(k, piece, eth);
                    break;
                }
                case Keyword::kOther:
                    break;
            }
        }
    }

    void Watch(std::size_t piece, std::string_view text, const EthInfo& record) {
        if (watcher_ != nullptr) watcher_->Changed(index_, piece, text, record);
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
        if (kv_[0] != "remove") return;
        current_.reset();
        clearedBy_ = Quote(piece) + " of parameter " + std::to_string(index_ + 1);
        if (list_.empty()) {
            if (watcher_ != nullptr) watcher_->Removed(index_, piece, nullptr);
            return;
        }
        const std::string_view driver = Value(piece, kv_);
        auto& index = Index();
        const auto* named = index.Find(driver);
        if (named == nullptr) {
            if (watcher_ != nullptr) watcher_->Removed(index_, piece, nullptr);
            return;
        }
        std::shared_ptr<EthInfo> eth = named->first;
        if (watcher_ != nullptr) watcher_->Removed(index_, piece, eth.get());
        index.DropFirst(driver);
        list_.erase(std::find(list_.begin(), list_.end(), eth));
        // The index views the record's name: the record stays alive as long
        // as the step does.
        removed_.push_back(eth);
        Select(std::move(eth));
    }

    EthList& list_;
    PieceWatcher* watcher_;
    const std::string* param_ = nullptr;
    std::size_t index_ = 0;
    std::shared_ptr<EthInfo> current_;
    std::string clearedBy_;  // the removal that left no interface selected
    std::shared_ptr<IPInfo> last_;
    const EthInfo* lastOwner_ = nullptr;  // the interface that last_ was appended to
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

namespace {

// An ignored piece and where it stands: the number of its parameter and of
// the piece in it, to keep the report in the order of the pieces.
struct Placed {
    std::size_t param;
    std::size_t piece;
    IgnoredPiece ignored;
};

// The pieces that do nothing whatever the model: seen from the strings alone.
std::vector<Placed> IgnoredByTheirText(const std::vector<std::string>& aryParam) {
    std::vector<Placed> ignored;
    std::vector<std::string_view> pieces;
    std::vector<std::string_view> kv;
    bool address = false;  // whether an "ipv4" piece came before
    for (std::size_t i = 0; i < aryParam.size(); ++i) {
        const std::string& param = aryParam[i];
        auto add = [&](std::size_t k, std::string_view piece, std::string reason) {
            ignored.push_back({i, k, {i + 1, std::string(piece), std::move(reason)}});
        };
        const Kind kind = KindOf(param);
        if (kind == Kind::kIgnored) {
            add(0, param, "the parameter begins with neither \"driver\" nor \"remove\"");
            continue;
        }
        Split(param, ';', pieces);
        if (kind == Kind::kRemoval) {
            Split(pieces[0], ':', kv);
            if (kv[0] != "remove")
                add(0, pieces[0], "the keyword " + Quote(kv[0]) + " is not \"remove\"");
            for (std::size_t k = 1; k < pieces.size(); ++k)
                add(k, pieces[k], "a removal parameter uses its first piece alone");
            continue;
        }
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const std::string_view piece = pieces[k];
            Split(piece, ':', kv);
            switch (KeywordOf(kv[0])) {
                case Keyword::kIpv4:
                    address = true;
                    break;
                case Keyword::kNetmask:
                    if (!address) add(k, piece, "no \"ipv4\" piece before it made an address");
                    break;
                case Keyword::kOther:
                    add(k, piece,
                        "the keyword " + Quote(kv[0]) +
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

// Collects what a step on a copy of the model does: the records each piece
// changed, the removals and what they removed.
class Recorder : public PieceWatcher {
  public:
    struct Change {
        std::size_t param;
        std::size_t piece;
        std::string text;
        const EthInfo* record;
    };

    void Changed(std::size_t param, std::size_t piece, std::string_view text,
                 const EthInfo& record) override {
        changes.push_back({param, piece, std::string(text), &record});
    }
    void Removed(std::size_t param, std::string_view text, const EthInfo* record) override {
        if (record == nullptr) {
            unmatched.push_back({param, 0, std::string(text), nullptr});
        } else {
            removedBy.emplace(record, param);
        }
    }

    std::vector<Change> changes;
    std::vector<Change> unmatched;
    std::unordered_map<const EthInfo*, std::size_t> removedBy;
};

std::vector<IgnoredPiece> InOrder(std::vector<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.param != b.param ? a.param < b.param : a.piece < b.piece;
    });
    std::vector<IgnoredPiece> ignored;
    ignored.reserve(placed.size());
    for (auto& p : placed) ignored.push_back(std::move(p.ignored));
    return ignored;
}

}  // namespace

std::vector<IgnoredPiece> IgnoredPieces(const std::vector<std::string>& aryParam) {
    return InOrder(IgnoredByTheirText(aryParam));
}

std::vector<IgnoredPiece> IgnoredPieces(const NetCfg& cfg,
                                        const std::vector<std::string>& aryParam) {
    return GuardMemory(
        [] { return std::string("aryParam"); },
        [&] {
            std::vector<Placed> placed = IgnoredByTheirText(aryParam);
            // The step runs on copies of the records, which it may change freely;
            // it never changes an address that it did not make.
            EthList copy;
            if (cfg.liaEth) {
                copy.reserve(cfg.liaEth->size());
                for (std::size_t i = 0; i < cfg.liaEth->size(); ++i) {
                    const auto& eth = (*cfg.liaEth)[i];
                    if (!eth) detail::Fail(AtInterface(i, nullptr), kNullRecord);
                    copy.push_back(std::make_shared<EthInfo>(*eth));
                }
            }
            Recorder recorder;
            {
                ParameterStep step(copy, &recorder);
                for (std::size_t i = 0; i < aryParam.size(); ++i) step.Apply(aryParam[i], i);
                const std::unordered_set<const EthInfo*> kept = [&] {
                    std::unordered_set<const EthInfo*> set;
                    for (const auto& eth : copy) set.insert(eth.get());
                    return set;
                }();
                for (const auto& change : recorder.changes) {
                    if (kept.count(change.record) != 0) continue;
                    const std::string removal =
                        "parameter " + std::to_string(recorder.removedBy.at(change.record) + 1);
                    const bool mask = change.text.compare(0, 8, "netmask:") == 0;
                    placed.push_back({change.param,
                                      change.piece,
                                      {change.param + 1, change.text,
                                       (mask ? "the address it gives the mask belongs to interface "
                                             : "it changes interface ") +
                                           Quote(change.record->strDriver) + ", which " + removal +
                                           " removes: nothing of it is written"}});
                }
            }
            for (const auto& removal : recorder.unmatched) {
                const auto colon = removal.text.find(':');
                const std::string_view value =
                    colon == std::string::npos ? std::string_view()
                                               : std::string_view(removal.text).substr(colon + 1);
                placed.push_back(
                    {removal.param,
                     0,
                     {removal.param + 1, removal.text,
                      colon == std::string::npos
                          ? std::string("there is no interface to remove")
                          : "no interface is named " + Quote(value.substr(0, value.find(':'))) +
                                " at this point of the parameters"}});
            }
            return InOrder(std::move(placed));
        });
}

}  // namespace Linkplan
