#pragma once
// The reasons the grid itself gives for input it refuses (the owner gives its own).

// A character that cannot stand in a number, typed on a number cell or into its editor.
inline constexpr char kNumberCharactersOnly[] = "Only a number can be typed here.";
