#pragma once

// The program's name in the title of its message boxes, with the three blanks that always followed it.
inline constexpr char TitleText[] = "Candorix 3.6   ";
inline constexpr wchar_t TitleTextW[] = L"Candorix 3.6   ";
