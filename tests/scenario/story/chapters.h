// The chapters of the whole game's story, in the order a player meets them.
// Each plays its part with keys, clicks and waits only, from the state the
// chapter before it leaves (each file says what it assumes and leaves).
#pragma once

namespace story {

class StoryPlayer;

void PlayOpeningAndForest(StoryPlayer& p);   // title, prologue, the forest and its boss
void PlayDesertAndCrystal(StoryPlayer& p);   // desert town, palace, king, desert south-east, report, trap, crystal
void PlayWellAndSecretBook(StoryPlayer& p);  // the secret spot's book, the well's three floors and its guardian
void PlayFaceWoods(StoryPlayer& p);          // Crysta's hint, the face woods, tablets, quizzes, the lizard, a flight
void PlayFarEast(StoryPlayer& p);            // the elder fifty times, the fenced road, the slot machine, save and load
void PlayMagmaAndEnding(StoryPlayer& p);     // the magma and its diamond, the king's final phase, the ending

}  // namespace story
