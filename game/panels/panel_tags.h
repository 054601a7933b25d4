#pragma once

/// The battle scene's children that are modal panels: all at z-order 2, each
/// found and removed by its tag. No panel uses 131.
inline constexpr int kPanelZOrder = 2;
inline constexpr int kSettingMenuTag = 130;
inline constexpr int kReplaceMapTag = 132;
inline constexpr int kPeopleUpgradeTag = 133;
inline constexpr int kCoinShortageTag = 134;
inline constexpr int kPhysicalShortageTag = 135;
inline constexpr int kHelpTag = 136;
inline constexpr int kPayTag = 137;
