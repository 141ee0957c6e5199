#pragma once
// What the app does on a normal quit (the back key, the exit answer, the end of control input)
// before the screen goes: a recording still running is finished into its file, as its stop
// button would, rather than deleted with the screen.
namespace orbitone {

class Runtime;
struct ScreenParts;

// Stops every running recording of both players and steps `runtime` until their files are
// complete (at most `maxSeconds` of wall time). Returns how many were finished.
int finishRecordingsBeforeQuit(ScreenParts& parts, Runtime& runtime, double maxSeconds = 60.0);

}  // namespace orbitone
