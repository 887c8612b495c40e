#include "ui/runtime/operation_runner.hpp"

#include "account/profile_store.hpp"

namespace velk {
namespace {

struct OperationCall {
    Message operator()(const op::LoadProfile&) const { return ProfileLoaded{load_profile()}; }
    Message operator()(const op::SaveProfile& o) const { return ProfileSaved{save_profile(o.profile)}; }
    // Operations whose modules are not wired in yet fail plainly.
    template <class Other>
    Message operator()(const Other&) const {
        return Disconnected{failure("not available")};
    }
};

}  // namespace

Message run_operation(const Operation& operation) { return std::visit(OperationCall{}, operation); }

}  // namespace velk
