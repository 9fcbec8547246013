// The cloud popup's titles and messages; titles are the same in both languages.
#pragma once

namespace cloud_texts {

// One moment of the popup.
struct Moment {
  // Moments are initialised by position, in the order title, Korean, English; all three are plain
  // char pointers, so swapped texts would still compile.
  const char* title;
  const char* korean;
  const char* english;
};

// Adjacent literals join into a single string, so the run of spaces that ends the first one is
// what separates the question from the warning in both languages. The warning names the side that
// is lost: the cloud's data.
inline constexpr Moment kSaveConfirm{
    "Cloud Save",
    "현재 게임 자료를 클라우드에 저장하시겠습니까?                    "
    "저장하면 클라우드의 자료가 현재 게임 자료로 변경됩니다.",
    "Save the current game Data to the cloud?                "
    "When you save, the data in the cloud will change to the current game data."};
// The opposite direction to kSaveConfirm: here the local data is replaced. The spaces before the
// second sentence do the same work as there.
inline constexpr Moment kLoadConfirm{
    "Cloud Load",
    "클라우드의 게임 자료를 로드하시겠습니까?                   "
    "로드하면 현재 게임 자료가 클라우드의 자료로 변경됩니다.",
    "Load the game's data in the cloud?               "
    "Loaded, the current game data will change to the data in the cloud."};
inline constexpr Moment kSaving{"Cloud Saving", "클라우드에 자료를 저장중입니다.",
                                "Saving Data to the cloud."};
inline constexpr Moment kLoading{"Load Cloud ", "클라우드의 자료를 로드중입니다.",
                                 "Loading data from the cloud."};
inline constexpr Moment kSaveDone{"Load Cloud OK", "클라우드에 자료를 저장 하였습니다.",
                                  "Saved the cloud data."};
inline constexpr Moment kSaveError{"Load Cloud Error",
                                   "클라우드에 자료를 저장하던중 오류가 발생했습니다.",
                                   "An error saving the Data in the cloud."};
inline constexpr Moment kLoadDone{"Load Cloud OK", "클라우드의 자료를 로드하였습니다.",
                                  "Loaded the cloud's data."};
inline constexpr Moment kLoadError{"Load Cloud Error",
                                   "클라우드의 자료를 로드하던중 오류가 발생했습니다.",
                                   "An error loading data from the cloud."};

}  // namespace cloud_texts
