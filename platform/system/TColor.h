#ifndef QUORIX_PLATFORM_SYSTEM_TCOLOR_H
#define QUORIX_PLATFORM_SYSTEM_TCOLOR_H

#include <cstdint>

// Colours as the class library names them: plain RGB values, or a system
// colour encoded as 0x80000000 plus its index, which follows the desktop's palette.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clHighLight = 0x8000000D;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor clDlgWindow = 0x8000001A;
constexpr TColor clEntryField = 0x8000001B;

#endif
