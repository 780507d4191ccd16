// The parameter step: parameter strings that select, create, change or remove
// interfaces.

#include "Linkplan/net_cfg.h"
#include "messages.h"
#include "model_access.h"
#include "text_rules.h"

namespace Linkplan {

using namespace detail;

namespace {

class ParameterStep {
  public:
    explicit ParameterStep(std::vector<std::shared_ptr<EthInfo>>& list) : list_(list) {}

    void Apply(const std::string& param, std::size_t index) {
        param_ = &param;
        index_ = index;
        if (PrefixMatch(param, "driver")) {
            Settings(param);
        } else if (PrefixMatch(param, "remove")) {
            Removal(param);
        }
    }

  private:
    [[noreturn]] void Fail(std::string_view piece, const std::string& what) const {
        detail::Fail(AtPiece(index_ + 1, *param_, piece), what);
    }

    std::string_view Value(std::string_view piece, const std::vector<std::string_view>& kv) const {
        if (kv.size() < 2) Fail(piece, "has no value (no \":\")");
        return kv[1];
    }

    EthInfo& Current(std::string_view piece) const {
        if (!current_) Fail(piece, "no interface is selected (no \"driver\" piece before it)");
        return *current_;
    }

    const std::shared_ptr<EthInfo>& Record(std::size_t i) const {
        if (!list_[i]) detail::Fail(AtInterface(i, nullptr), kNullRecord);
        return list_[i];
    }

    void Settings(std::string_view param) {
        Split(param, ';', pieces_);
        for (const std::string_view piece : pieces_) {
            Split(piece, ':', kv_);
            const std::string_view keyword = kv_[0];
            if (keyword == "driver") {
                SelectOrCreate(Value(piece, kv_));
            } else if (keyword == "ipv4") {
                const std::string_view address = Value(piece, kv_);
                last_ = std::make_shared<IPInfo>(std::string(address), "0.0.0.0");
                Current(piece).IPs.push_back(last_);
            } else if (keyword == "netmask") {
                if (last_) last_->NetMask(std::string(Value(piece, kv_)));
            } else if (keyword == "dhcp") {
                const std::string_view text = Value(piece, kv_);
                EthInfo& eth = Current(piece);
                const auto number = ParseByte(text);
                if (!number)
                    Fail(piece, "the value " + Quote(text) + " is not a number from 0 to 255");
                eth.blDHCP = *number != 0;
            } else if (keyword == "defaultroutev4") {
                const std::string_view gateway = Value(piece, kv_);
                Current(piece).RouteV4(std::string(gateway));
            }
        }
    }

    void SelectOrCreate(std::string_view driver) {
        for (std::size_t i = list_.size(); i-- > 0;) {
            if (Record(i)->strDriver == driver) {
                current_ = list_[i];
                return;
            }
        }
        current_ = ModelAccess::NewEth(std::string(driver), names_.get());
        list_.push_back(current_);
    }

    void Removal(std::string_view param) {
        Split(param, ';', pieces_);
        const std::string_view piece = pieces_[0];
        Split(piece, ':', kv_);
        if (kv_[0] != "remove") return;
        current_.reset();
        for (std::size_t i = 0; i < list_.size(); ++i) {
            const std::string_view driver = Value(piece, kv_);
            if (Record(i)->strDriver == driver) {
                current_ = list_[i];
                list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::vector<std::shared_ptr<EthInfo>>& list_;
    const std::string* param_ = nullptr;
    std::size_t index_ = 0;
    std::shared_ptr<EthInfo> current_;
    std::shared_ptr<IPInfo> last_;
    std::vector<std::string_view> pieces_;
    std::vector<std::string_view> kv_;
    LazyNames names_;
};

}  // namespace

void NetCfg::fnCheck_Parameter(const std::optional<std::vector<std::string>>& aryParam) {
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
    GuardMemory([] { return std::string("aryParam"); }, [&] { params.emplace(aryParam); });
    fnCheck_Parameter(params);
}

}  // namespace Linkplan
