#pragma once
// Every value of the game that lives for the whole process outside any object: the singletons'
// instance handles, MyGlobalValues, the pools' last draws, the shared counters. A new process
// starts with these at their first values; tests and the app call this to get the same start.
namespace rb::game {

void resetGameStatics();

}  // namespace rb::game
