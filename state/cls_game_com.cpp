#include "state/cls_game_com.h"

#include "state/save_files.h"

void ClsGameCom::FileGamePlayTotalSave() {
  save_files::FileGamePlayTotalSave();
}

void ClsGameCom::FileRankSave() {
  save_files::FileRankSave();
}
