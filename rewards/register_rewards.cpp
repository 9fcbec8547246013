/*
 * Makes the manager and the reward button available by name, each with its one click handler.
 */
#include "rewards/register_rewards.h"

#include "rewards/cls_ad.h"
#include "rewards/cls_ad_mgr.h"

void RegisterRewardComponents(engine::ComponentRegistry& registry) {
  registry.Add<ClsADMgr>("ClsADMgr").Handler("BtnShopAtMenuClick", &ClsADMgr::BtnShopAtMenuClick);
  registry.Add<ClsAD>("ClsAD").Handler("OnClick", &ClsAD::OnClick);
}
