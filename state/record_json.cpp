#include "state/record_json.h"

#include "state/nrbf_format.h"
#include "state/save_codec.h"

namespace record_json {

Json ToJson(const PlaySettingStru& r) {
  return {{"FirstGame", r.FirstGame},
          {"TestMode", r.TestMode},
          {"IsGameCompleted", r.IsGameCompleted},
          {"IsTutorialMode", r.IsTutorialMode},
          {"IsUseTurningFource", r.IsUseTurningFource},
          {"LangSelect", r.LangSelect},
          {"JoyPos", r.JoyPos}};
}

Json ToJson(const SoundSettingStru& r) {
  return {{"SoundEffect", r.SoundEffect},
          {"BgmEffect", r.BgmEffect},
          {"SoundVolume", r.SoundVolume},
          {"BgmVolume", r.BgmVolume},
          {"GameSpeed", r.GameSpeed}};
}

Json ToJson(const GamePlayInfoS& r) {
  return {{"Score_", r.Score_},       {"Money_", r.Money_},       {"MaxValue_", r.MaxValue_},
          {"ItemUse1_", r.ItemUse1_}, {"ItemUse2_", r.ItemUse2_}, {"ItemUse3_", r.ItemUse3_},
          {"ItemUse4_", r.ItemUse4_}, {"RestCnt_", r.RestCnt_}};
}

Json ToJson(const GameRankInfo& r) {
  const std::uint64_t word = save_codec::DateWord(r);
  return {{"RescueCnt", r.RescueCnt},
          {"Score", r.Score},
          {"MaxValue_", r.MaxValue_},
          {"CurrPlay", r.CurrPlay},
          {"WDate", {{"ticks", word & nrbf::kTicksMask}, {"kind", word >> 62}}}};
}

Json ToJson(const ADInfoStru& r) {
  return {{"Kind_", r.Kind_},
          {"timeStd_", r.timeStd_},
          {"timeRest_", r.timeRest_},
          {"SDate", r.SDate ? Json(*r.SDate) : Json(nullptr)}};
}

Json ToJson(const BaseCellData& r) {
  return {
      {"BaseCellidx_", r.BaseCellidx_}, {"Value_", r.Value_}, {"row_", r.row_}, {"col_", r.col_}};
}

}  // namespace record_json
