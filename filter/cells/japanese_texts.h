// The Japanese parts of the date forms, as Windows-31J bytes. They are written
// as escapes so that the encoding this file is saved in cannot change them.
#ifndef QM_FILTER_CELLS_JAPANESE_TEXTS_H
#define QM_FILTER_CELLS_JAPANESE_TEXTS_H

namespace cells::japanese {

inline constexpr char kYear[] = "\x94\x4E";   // 年
inline constexpr char kMonth[] = "\x8C\x8E";  // 月
inline constexpr char kDay[] = "\x93\xFA";    // 日

// Meiji, Taisho, Showa, Heisei, Reiwa.
inline constexpr const char* kEraNames[] = {
    "\x96\xBE\x8E\xA1", "\x91\xE5\x90\xB3", "\x8F\xBA\x98\x61", "\x95\xBD\x90\xAC", "\x97\xDF\x98\x61",
};
inline constexpr const char* kEraLetters[] = {"M", "T", "S", "H", "R"};
// The era year is the year in its century minus this.
inline constexpr int kEraBases[] = {-33, 11, 25, 88, 18};

// Sunday first.
inline constexpr const char* kFullWeekdays[] = {
    "\x93\xFA\x97\x6A\x93\xFA", "\x8C\x8E\x97\x6A\x93\xFA", "\x89\xCE\x97\x6A\x93\xFA", "\x90\x85\x97\x6A\x93\xFA",
    "\x96\xD8\x97\x6A\x93\xFA", "\x8B\xE0\x97\x6A\x93\xFA", "\x93\x79\x97\x6A\x93\xFA",
};
inline constexpr const char* kShortWeekdays[] = {
    "(\x93\xFA)", "(\x8C\x8E)", "(\x89\xCE)", "(\x90\x85)", "(\x96\xD8)", "(\x8B\xE0)", "(\x93\x79)",
};

}  // namespace cells::japanese

#endif
