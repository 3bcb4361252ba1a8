#pragma once

#include <random>
#include <string>
#include <string_view>

#include "engine/Operators.h"

// Generated expression texts for differential tests: a mix of operators, names (whole and cut),
// brackets (balanced or not), blanks, numbers of every shape, the variable, other letters and
// control bytes. Deterministic for a given seed.
class CRandomTexts {
public:
    explicit CRandomTexts(unsigned seed) : m_random(seed) {}

    std::string Next(int maxPieces) {
        static constexpr std::string_view PIECES[] = {
            "+",
            "-",
            "*",
            "/",
            "^",
            "+",
            "-",
            "*",
            "/",
            "^",
            "(",
            ")",
            "(",
            ")",
            "(",
            ")",
            "x",
            "x",
            "x",
            "x",
            "1",
            "2",
            "0",
            "0.5",
            "3.25",
            ".",
            "1.2.3",
            "1e3",
            "2e-2",
            "7e",
            "1e400",
            "arctg",
            "arcctg",
            "ch",
            "sh",
            "cth",
            "th",
            "arccos",
            "arcsin",
            "sin",
            "cos",
            "ctg",
            "tg",
            "ln",
            "lg",
            "exp",
            "abs",
            "sqrt",
            "co",
            "arc",
            "cosh",
            "y",
            "e",
            "X",
            "SIN",
            " ",
            " ",
            "\t",
            std::string_view("\0", 1),
            "\x01",
            "\xFB",
            ",",
            "zero",
        };
        std::uniform_int_distribution<int> pieces(0, maxPieces);
        std::uniform_int_distribution<std::size_t> piece(0, std::size(PIECES) - 1);
        std::string text;
        for (int n = pieces(m_random); n > 0; --n) {
            text += PIECES[piece(m_random)];
        }
        return text;
    }

    // A well-formed text: a random tree of operators and functions over numbers and the variable.
    std::string NextWellFormed(int depth) {
        std::uniform_int_distribution<int> choice(0, 9);
        if (depth <= 0 || choice(m_random) < 3) {
            static constexpr std::string_view LEAVES[] = {"x", "x", "1", "2", "0.5", "3", "0", "10"};
            return std::string(LEAVES[std::uniform_int_distribution<std::size_t>(0, 7)(m_random)]);
        }
        // the binary operators are the rows before FIRST_FUNCTION, the functions the rows from it on
        if (choice(m_random) < 6) {
            const auto row = std::uniform_int_distribution<int>(OP_ADD, FIRST_FUNCTION - 1)(m_random);
            const std::string_view op = g_aOperators[static_cast<std::size_t>(row)];
            return "(" + NextWellFormed(depth - 1) + std::string(op) + NextWellFormed(depth - 1) + ")";
        }
        const auto row = std::uniform_int_distribution<int>(FIRST_FUNCTION, OPERATOR_COUNT - 1)(m_random);
        const std::string_view f = g_aOperators[static_cast<std::size_t>(row)];
        return std::string(f) + "(" + NextWellFormed(depth - 1) + ")";
    }

    std::mt19937& Engine() { return m_random; }

private:
    std::mt19937 m_random;
};
