/*
 * Keeps the reward slots up to date from two clocks and carries out claims. Start loads the slots,
 * takes off the time since the save and starts a ticker on the engine's running time; a resume
 * takes off wall-clock time instead. Each menu start binds the buttons again, because they go with
 * their screen while this object stays. All of it works on the shared ClsData::ADInfo and
 * ClsData::GamePlayTotal.
 */
#include "rewards/cls_ad_mgr.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "board/cls_play.h"
#include "board/items.h"
#include "engine/engine.h"
#include "menu/cls_play_menu.h"
#include "play_screen/cls_item_text.h"
#include "rewards/cls_ad.h"
#include "rewards/reward_timers.h"
#include "state/cls_data.h"
#include "state/cls_game_com.h"
#include "state/log_mgr.h"
#include "state/record_bounds.h"
#include "state/save_files.h"

namespace {

constexpr int kDefaultButtons = 4;
constexpr double kTickSeconds = 0.5;
// The pause, resume and quit notifications report under this one text.
constexpr std::string_view kLifecycleError = "ClsGInfo::OnApplicationPause Error=";

// Rewrites item `number`'s count through the screen's item texts (which save
// the totals); without them the totals are saved all the same.
void ShowItem(int number) {
  if (ClsItemText* texts = ClsItemText::instance) return texts->StoreItemCount(number);
  ClsGameCom::FileGamePlayTotalSave();
}

void Raise(std::int32_t& count) {
  count = record_bounds::RaisedCount(count);
}

}  // namespace

void ClsADMgr::Awake() {
  if (!ClaimInstance()) return;
  engine().DontDestroyOnLoad(node());
  Serve();
  const int buttons =
      props().is_object() ? props().value("LstADScript", kDefaultButtons) : kDefaultButtons;
  // A negative count would become a huge size when cast, so it is raised to 0. The entries stay
  // null until FindAdScript binds them.
  LstADScript.assign(static_cast<std::size_t>(std::max(buttons, 0)), nullptr);
}

void ClsADMgr::Start() {
  FileADInfoLoad();
  // Gives a resume that comes before any pause a valid time to measure from.
  pauset1 = platform::Now();
  StartCoroutine(IfnoCheck());
}

void ClsADMgr::OnApplicationPause(bool paused) {
  CatchAll(kLifecycleError, [&] { paused ? OnPause() : OnResume(); });
}

void ClsADMgr::OnApplicationQuit() {
  CatchAll(kLifecycleError, [&] { SaveAll(); });
}

void ClsADMgr::OnPause() {
  // Taken before saving, so the time spent writing files counts as paused time too.
  pauset1 = platform::Now();
  SaveAll();
}

void ClsADMgr::OnResume() {
  reward_timers::LowerRewards(ClsData::ADInfo,
                              reward_timers::SecondsBetween(pauset1, platform::Now()));
}

void ClsADMgr::SaveAll() {
  FileADInfoSave();
  ClsGameCom::FileGamePlayTotalSave();
  ClsPlay::SaveLastGameInProgress();
}

void ClsADMgr::SaveClaim() {
  ClsGameCom::FileGamePlayTotalSave();
  FileADInfoSave();
}

void ClsADMgr::FileADInfoLoad() {
  // The first callback supplies initial slots, the second follows a load. The cooldown length must
  // be set before time is taken off, because the remaining time is capped at that length.
  save_files::FileADInfoLoad([this] { SetADInfoInit(); },
                             [this] {
                               SetAdInfoStd();
                               CallADRestTime();
                             });
}

void ClsADMgr::FileADInfoSave() {
  save_files::FileADInfoSave();
}

void ClsADMgr::SetADInfoInit() {
  CatchAll("ClsADMgr::SetADInfoInit=", [] { reward_timers::SetInit(ClsData::ADInfo); });
}

void ClsADMgr::SetAdInfoStd() {
  reward_timers::SetStd(ClsData::ADInfo);
}

void ClsADMgr::CallADRestTime() {
  const std::optional<std::string>& sdate = ClsData::ADInfo[0].SDate;
  if (!sdate) throw std::runtime_error("the reward timers carry no date");
  // A date too short to parse makes the rewards ready instead of throwing; slot 0 keeps its time.
  // With a full date, a reward saved at 500 s and loaded 300 s later has 200 s left.
  if (sdate->size() < reward_timers::kDateLength) {
    for (std::size_t i = 1; i < ClsData::ADInfo.size(); ++i) ClsData::ADInfo[i].timeRest_ = 0;
    return;
  }
  reward_timers::LowerRewards(ClsData::ADInfo,
                              reward_timers::SecondsSince(*sdate, platform::Now()));
}

engine::Task ClsADMgr::IfnoCheck() {
  for (;;) {
    CalCheckAD();
    co_await engine::WaitForSeconds(kTickSeconds);
  }
}

void ClsADMgr::CalCheckAD() {
  CatchAll("ClsADMgr::CalNemoWait Error=", [this] {
    const float t = static_cast<float>(engine().time());
    // The first tick has nothing to measure from, so it only notes the time. Ticks at 10 and 10.5
    // then take 0.5 s off every slot, and a late tick takes off the whole gap.
    if (AdTime1 == -1) {
      AdTime1 = t;
      return;
    }
    const double elapsed = static_cast<double>(t) - static_cast<double>(AdTime1);
    // Moved on before the slots are lowered, so a span is not counted twice.
    AdTime1 = t;
    reward_timers::LowerAll(ClsData::ADInfo, elapsed);
  });
}

void ClsADMgr::FindAdScript() {
  // A missing object or component throws and ends the binding there: entries already bound stay,
  // later ones keep what they held.
  CatchAll("ClsADMgr::FindAdScript=", [this] {
    for (std::size_t i = 0; i < LstADScript.size(); ++i) {
      const std::string name = "ZADItem" + std::to_string(i);
      engine::Node* object = FindObject(name);
      if (!object) throw std::runtime_error("no object " + name);
      ClsAD* button = object->GetComponent<ClsAD>();
      if (!button) throw std::runtime_error(name + " holds no reward button");
      LstADScript[i] = button;
    }
  });
  // The exchange clears the request as it reads it, so the shop opens for one menu only. It stands
  // outside the guarded block and runs even when binding failed.
  if (std::exchange(shopAtMenu_, false)) StartCoroutine(OpenShopAfterStart());
}

void ClsADMgr::BtnShopAtMenuClick() {
  // Only a flag is set here; it lasts into the next menu because this object outlives the screen.
  shopAtMenu_ = true;
}

engine::Task ClsADMgr::OpenShopAfterStart() {
  co_await engine::NextFrame();
  if (auto* shop = FindObject<engine::Button>("BtnShopPopupClick")) shop->Click();
}

template <class Step>
void ClsADMgr::ForEachButton(Step step) {
  CatchAll("ClsADMgr::SetAD=", [&] {
    for (std::size_t i = 0; i < LstADScript.size(); ++i) {
      ClsAD* button = LstADScript[i];
      // An unbound entry ends the pass, so the buttons after it are not reached.
      if (!button) throw std::runtime_error("reward button " + std::to_string(i) + " is not bound");
      step(*button);
    }
  });
}

void ClsADMgr::SetAD1() {
  ForEachButton([](ClsAD& button) { button.SetAD1(); });
}

void ClsADMgr::SetAD2() {
  ForEachButton([](ClsAD& button) { button.SetAD2(); });
}

void ClsADMgr::Unbind(const ClsAD* button) {
  // Entries are set to null, not erased, so the index of each remaining button still matches its
  // object's number.
  for (ClsAD*& entry : LstADScript) {
    if (entry == button) entry = nullptr;
  }
}

// An item with gems adds to the money; any other raises the count that its member pointer selects.
// Only the display step is guarded, so a failure there is reported while the reward stays in the
// totals. The gem branch does not save; OnClick does that through SaveClaim.
void ClsADMgr::GrantReward(const Item& item) {
  const std::string failurePrefix =
      "ClsADMgr::BtnBonus" + std::to_string(item.number) + "Click Error=";
  GamePlayInfoS& owned = ClsData::GamePlayTotal;
  if (item.rewardGems > 0) {
    owned.Money_ = record_bounds::RaisedAmount(owned.Money_, item.rewardGems);
    CatchAll(failurePrefix, [] {
      if (ClsPlayMenu* menu = ClsPlayMenu::instance) menu->SetTxtDia();
    });
    return;
  }
  Raise(owned.*item.count);
  CatchAll(failurePrefix, [&] { ShowItem(item.number); });
}
