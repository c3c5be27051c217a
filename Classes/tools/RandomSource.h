#pragma once
// The game's one source of random numbers: every odds draw of the game (reel symbols, one-in-N chances,
// positions, the mystery prize) goes through it, so that a test can replace it with a scripted sequence and
// play fixed grids.
//
// The live source is arc4random, read in blocks through arc4random_buf. On Linux it comes from libbsd (a
// user-space generator; glibc's makes a system call for every value), and even libbsd's arc4random makes
// one system call per value to notice a fork, so values are taken a block at a time, which costs about a
// hundredth of that. A forked child would repeat the block's rest: the game never forks.
//
// Game-thread only, like everything that draws.

#include <cstddef>
#include <cstdint>
#include <vector>

class RandomSource {
public:
    RandomSource() = delete;

    // The next 32-bit value: the scripted sequence while one is set, else the next value of the block.
    static uint32_t next();
    // next() reduced modulo the bound, the way every draw of the game is made (not arc4random_uniform: the
    // game's odds are defined by the plain remainder). A bound of 0 answers 0 without drawing.
    static uint32_t nextModulo(uint32_t bound);
    // One chance in n: a draw that is 0 modulo n; never when n is 0 or negative (no draw then).
    static bool oneChanceIn(int n);

    // Replaces the live source by this sequence, which repeats from its start when used up, so a test
    // decides every draw. An empty sequence goes back to the live source.
    static void setScriptedSequence(const std::vector<uint32_t>& values);
    // Replaces arc4random by a generator started from the seed, so a run of unscripted draws repeats exactly
    // (the test fixture seeds every test); useSystemSource() goes back to arc4random.
    static void seed(uint32_t seed);
    static void useSystemSource();
    static void clearScriptedSequence();
    static bool isScripted();
    // Values drawn from the scripted sequence since it was set.
    static size_t scriptedDrawCount();
};
