// Resource ids shared by the programs and their resource scripts.
#pragma once

#define IDI_CORVEL 1   // program icon (16, 32, 48 px)

// The picture set (win/pictures.h): picture i is icon IDP_FIRST + i, listed
// in pictures.rc, both written by scripts/make-assets.py.
#define IDP_FIRST 100

// Wave resources, type "WAVE", played with PlaySoundW(SND_RESOURCE).
#define IDW_ALARM 1    // short beep pattern, played in a loop by the alarm clock
#define IDW_FANFARE 2  // about 5 s fanfare, the sound test
