#pragma once
// The timed loop of a physics frame benchmark whose field is laid out again now and then: every
// `framesPerField` frames the field is made again (untimed), so every timed frame runs on a field in play.
//
//   runFieldFrames(state, 15, [&] { game.newField(); }, [&] { game.frame(); });

#include <benchmark/benchmark.h>

template <class NewField, class Frame>
void runFieldFrames(benchmark::State& state, int framesPerField, NewField&& newField, Frame&& frame) {
    int count = 0;
    for (auto _ : state) {
        if (++count % framesPerField == 0) {
            state.PauseTiming();
            newField();
            state.ResumeTiming();
        }
        frame();
    }
}
