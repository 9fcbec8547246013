/*
 * Plays one timed appearance of the banner. Awake looks up the objects, and Show restarts a
 * coroutine that scales the banner frame by frame and hides it again.
 */
#include "play_screen/new_best_banner.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/palette.h"
#include "state/view_settings.h"

void NewBestBanner::Awake() {
  // When the claim fails, banner_ stays null and Show does nothing.
  if (!ClaimInstance()) return;
  banner_ = node().Find("PanNewBest");
  if (engine::Node* sparks = node().Find("NewBestSparks")) {
    sparks_ = sparks->GetComponent<ParticleBurst>();
  }
}

void NewBestBanner::Show() {
  if (!banner_) return;
  // An earlier run still going would hide the banner before the new showing is over.
  StopAllCoroutines();
  banner_->SetActive(true);
  if (sparks_) sparks_->Burst({0, 0}, kSparks, engine::PaletteColor("newBest"), kSparkReach);
  StartCoroutine(ShowFor());
}

engine::Task NewBestBanner::ShowFor() {
  const double started = engine().time();
  for (double t = 0; t < kShownSeconds; t = engine().time() - started) {
    // Springs up from small past its size, then settles.
    const double pop =
        t < kPopSeconds && !view_settings::Current().reduceMotion ? t / kPopSeconds : 1;
    // Starts at 0.6, is 0.95 halfway through the pop, slightly above 1 near its end, then exactly
    // 1. Reduced motion holds pop at 1, so the size never changes.
    const float scale =
        static_cast<float>(1 + 0.15 * std::sin(pop * std::numbers::pi) - 0.4 * (1 - pop));
    banner_->SetLocalScale({scale, scale});
    co_await engine::NextFrame{};
  }
  banner_->SetLocalScale({1, 1});
  banner_->SetActive(false);
}
