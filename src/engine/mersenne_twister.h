// The engine's random generator: the 32-bit Mersenne Twister, giving the very numbers std::mt19937 gives
// for a seed, with the twist of the whole state in one pass and the tempering inline, so a burst of
// draws (a fire of thousands of particles) costs a few instructions a number.
#pragma once

#include <cstdint>

class MersenneTwister {
  public:
    static constexpr int STATE = 624;

    explicit MersenneTwister(uint32_t seed_value = 5489u) { seed(seed_value); }

    void seed(uint32_t value) {
        m_state[0] = value;
        for (uint32_t i = 1; i < uint32_t(STATE); ++i)
            m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
        m_next = STATE;
    }

    uint32_t operator()() {
        if (m_next >= STATE) twist();
        uint32_t y = m_state[m_next++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

  private:
    static uint32_t mixed(uint32_t upper, uint32_t lower, uint32_t far) {
        const uint32_t y = (upper & 0x80000000u) | (lower & 0x7fffffffu);
        return far ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }

    void twist() {
        constexpr int M = 397;
        int i = 0;
        for (; i < STATE - M; ++i) m_state[i] = mixed(m_state[i], m_state[i + 1], m_state[i + M]);
        for (; i < STATE - 1; ++i) m_state[i] = mixed(m_state[i], m_state[i + 1], m_state[i + M - STATE]);
        m_state[STATE - 1] = mixed(m_state[STATE - 1], m_state[0], m_state[M - 1]);
        m_next = 0;
    }

    uint32_t m_state[STATE];
    int m_next = STATE;
};
