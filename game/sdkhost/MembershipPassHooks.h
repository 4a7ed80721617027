#pragma once
// Calls from the SDK host's cloud layer into the weekly pass record, which is built later. The
// pass installs them when it starts; while an entry is empty there is no pass system.
#include <functional>
#include <string>

namespace Quorvel {

struct MembershipPassHooks {
    // MembershipPassWindow.CreateDefaultMembershipInfo, written out with its field names: a fresh
    // record for the running season, not stored.
    static inline std::function<std::string()> CreateDefaultMembershipInfo;
};

}  // namespace Quorvel
