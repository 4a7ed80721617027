#include "game/sdkhost/DremblePaymentAdapter.h"

#include <cstdio>

#include "engine/platform/Log.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleRewardTransaction.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/sdkhost/MembershipPassPurchaseIntent.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/sdkhost/ShopCatalogHooks.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "sdk/YaravoSdkKelm.h"

namespace Quorvel {

namespace {

using engine::Log;

const char* KindName(MembershipPassKind kind) { return kind == MembershipPassKind::Golden ? "Golden" : "Special"; }

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

}  // namespace

bool DremblePaymentAdapter::HasReward(const Lines* lines, int32_t itemId) {
    if (!lines) return false;
    for (const auto& line : *lines)
        if (line.ItemId == itemId) return true;
    return false;
}

void DremblePaymentAdapter::FinishPurchase(const std::string& transactionKey, bool handled) {
    YaravoSDK::YaravoSdkKelm::FinishPurchase(transactionKey, handled);
}

void DremblePaymentAdapter::SaveCloudNow(const std::string& reason) { DrembleCloudDirty::SaveNow(reason); }

void DremblePaymentAdapter::ProcessPurchase(const std::string& transactionKey, const std::string& productId,
                                            const std::string& rewardJson) {
    if (transactionKey.empty()) {
        Log::Error("[DremblePayment] 交易结果缺少 transactionKey，跳过发货");
        return;
    }
    if (DrembleSnapshotProvider::IsTransactionProcessed(transactionKey)) {
        Log::Info("[DremblePayment] 重复交易（忽略）: " + transactionKey);
        DrembleRewardTransaction::DiscardIfCommitted(transactionKey);
        FinishPurchase(transactionKey, true);
        return;
    }
    const DrembleRewardAdapter::ParseResult server = DrembleRewardAdapter::Parse(rewardJson);
    if (!server.IsValid()) {
        Log::Error("[DremblePayment] 服务端奖励含未知/非法字段，拒绝发放并保留交易待恢复: " + Joined(server.UnknownFields));
        FinishPurchase(transactionKey, false);
        return;
    }

    const MembershipPassKind pass = MembershipPassPurchaseIntent::Resolve(productId);
    if (pass != MembershipPassKind::None)
        Log::Info(std::string("[DremblePayment] 通行证购买意图: ") + KindName(pass) + " / " + productId);

    Lines grant;
    if (pass != MembershipPassKind::None) {
        if (!ShopCatalogHooks::HoldsProduct || !ShopCatalogHooks::HoldsProduct(productId)) {
            Log::Error("[DremblePayment] 通行证档位商品不在商城目录，保留交易待恢复: " + productId);
            FinishPurchase(transactionKey, false);
            return;
        }
        // The pass item, once: a server line naming it already grants the period.
        const int32_t item = MembershipPassPurchaseIntent::GetRewardItemId(pass);
        if (!HasReward(&server.Entries, item)) grant.push_back({item, 1});
    } else if (!ShopCatalogHooks::BuildProductRewards || !ShopCatalogHooks::BuildProductRewards(productId, grant)) {
        Log::Error("[DremblePayment] 商品不在商城目录，保留交易待恢复: " + productId);
        FinishPurchase(transactionKey, false);
        return;
    }
    // The server's lines come on top, unmerged.
    grant.insert(grant.end(), server.Entries.begin(), server.Entries.end());

    std::string error;
    if (!DrembleRewardTransaction::TryApply(transactionKey, grant, error)) {
        Log::Error("[DremblePayment] 奖励事务失败，保留交易待恢复: " + error);
        FinishPurchase(transactionKey, false);
        return;
    }
    // Processed first, then the journal goes: a process ended between the two is recognised at
    // the next start as granted, and the journal is dropped instead of rolled back.
    DrembleSnapshotProvider::MarkTransactionProcessed(transactionKey);
    DrembleRewardTransaction::Commit(transactionKey);
    // Only the pass this order delivered ends the pass purchase; an unrelated order recovered
    // while the pass purchase is still on its way leaves it pending.
    if (pass != MembershipPassKind::None) MembershipPassPurchaseIntent::Clear();
    PlayerPrefsHelper::ForceSave();
    FinishPurchase(transactionKey, true);
    DrembleCloudDirty::SaveNow("purchase_result");
}

void DremblePaymentAdapter::InstallHooks() { SdkHostHooks::ProcessPurchase = &DremblePaymentAdapter::ProcessPurchase; }

}  // namespace Quorvel
