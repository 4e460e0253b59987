// The string-table ids that more than one part of the engine, the desktop
// program or the command line names in code.
#ifndef QM_ENGINE_TEXT_TEXT_IDS_H
#define QM_ENGINE_TEXT_TEXT_IDS_H

namespace quillmark::text {

inline constexpr int kAddFolderTitle = 135;
inline constexpr int kFolderYieldedNothing = 136;
inline constexpr int kTitleNoticeOfRun = 137;
inline constexpr int kUnencrypted = 159;
inline constexpr int kDecrypted = 162;
inline constexpr int kWaitingConversion = 164;
inline constexpr int kConverting = 165;
inline constexpr int kSuccess = 166;
inline constexpr int kTitleWrong = 190;
inline constexpr int kTitleNotice = 217;
inline constexpr int kNotEnoughMemory = 225;
inline constexpr int kStartCaptionCancel = 234;
inline constexpr int kOverwritesSource = 236;
inline constexpr int kOutputExists = 237;
inline constexpr int kFailed = 238;
inline constexpr int kStartCaption = 243;

}  // namespace quillmark::text

#endif
