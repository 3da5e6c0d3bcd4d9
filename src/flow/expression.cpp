/*
 * Runs code text against a running stage and a character. EvalText replaces each bracketed group
 * or rand(...) call with the decimal text of its value, rescanning from the start each time, then
 * hands the bracket-free text to EvalFlat. EvalFlat splits it at spaces, lets Classify turn each
 * word into an operator, a literal or an assignable place, and reduces operators by precedence,
 * writing assignments through Store as they happen. The first Fail stops the run with value 0 and
 * keeps its message. RunCode adds the display of self's hit and skill point changes.
 */
#include "flow/expression.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "data/project_settings.h"
#include "engine/character_combat.h"
#include "flow/character_status.h"
#include "platform/text_encoding.h"
#include "progress/progress.h"
#include "report/guarded.h"

namespace qm {

namespace {
// Parentheses and calls nested deeper than this end the run: every level
// is a copy of the text on the stack of the rewriting pass.
constexpr int32_t kMostNesting = 64;
// Ranges stored on assignment to system statuses: scroll speed in tenths of a dot per frame either
// way, remaining time, and lives.
constexpr int32_t kMostScrollSpeed = 480;
constexpr int32_t kMostTime = 999;
constexpr int32_t kMostLives = 99;

// Whose members a word names; kMy unless a prefix says otherwise, and kSystem owns no character.
enum class Object { kMy, kTarget1, kTarget2, kTarget3, kTarget4, kHero, kSystem };

struct ObjectName {
    const char* name;
    Object object;
};
// "tg" and "tg1" both name target slot 1; "sys" is handled separately in Tokenise.
constexpr std::array<ObjectName, 7> kObjects{{{"my", Object::kMy},
                                              {"tg", Object::kTarget1},
                                              {"tg1", Object::kTarget1},
                                              {"tg2", Object::kTarget2},
                                              {"tg3", Object::kTarget3},
                                              {"tg4", Object::kTarget4},
                                              {"pl", Object::kHero}}};

// min and max clamp the value an assignment stores; for "hp" and "sp" Classify replaces the max
// with the owner's current maximum.
struct Member {
    const char* name;
    int32_t status;
    int32_t variable;
    int32_t min, max;
};
constexpr std::array<Member, 22> kMembers{{
    {"v1", kCharaVariable, 1, -kMostVariableValue, kMostVariableValue},
    {"v2", kCharaVariable, 2, -kMostVariableValue, kMostVariableValue},
    {"v3", kCharaVariable, 3, -kMostVariableValue, kMostVariableValue},
    {"v4", kCharaVariable, 4, -kMostVariableValue, kMostVariableValue},
    {"v5", kCharaVariable, 5, -kMostVariableValue, kMostVariableValue},
    {"v6", kCharaVariable, 6, -kMostVariableValue, kMostVariableValue},
    {"v7", kCharaVariable, 7, -kMostVariableValue, kMostVariableValue},
    {"v8", kCharaVariable, 8, -kMostVariableValue, kMostVariableValue},
    {"hp", kCharaHitPoints, 0, 0, 0},  // up to the current maximum
    {"sp", kCharaSkillPoints, 0, 0, 0},
    {"mhp", kCharaMaxHitPoints, 0, 1, kMostVariableValue},
    {"msp", kCharaMaxSkillPoints, 0, 1, kMostVariableValue},
    {"cid", kCharaCharaId, 0, 0, 99},
    {"z", kCharaZ, 0, 0, 7},
    {"mark", kCharaMark, 0, 0, 119},
    {"sight", kCharaSight, 0, 0, 40},
    {"power", kCharaAttackPower, 0, -kMostVariableValue, kMostVariableValue},
    {"imp", kCharaImpactPower, 0, -20, 20},
    {"def", kCharaDefence, 0, 0, kMostVariableValue},
    {"impd", kCharaImpactResistance, 0, 0, 20},
    {"stop", kCharaStopping, 0, 0, 200},
    {"getsc", kCharaScoreOnDefeat, 0, -kMostVariableValue, kMostVariableValue},
}};

// System members carry no range here; Classify sets it per status, with the minimum left at 0
// except for scroll speeds.
struct SystemMember {
    const char* name;
    int32_t status;
};
constexpr std::array<SystemMember, 5> kSystemMembers{{{"time", kSystemTime},
                                                      {"scrlx", kSystemScrollX},
                                                      {"scrly", kSystemScrollY},
                                                      {"score", kSystemScore},
                                                      {"life", kSystemLives}}};

// Operators by precedence level: * / % first, then + -, then =.
int32_t Level(char op) {
    // Only single-character words become operators, so level 2 is in effect '='.
    switch (op) {
        case '*':
        case '/':
        case '%': return 0;
        case '+':
        case '-': return 1;
        default: return 2;
    }
}

enum class Place { kNone, kVariable, kMember, kSystem };

// One word of a flat text. An operand's value is read when the word is classified, so a name used
// twice in one flat text reads the same old value even after an assignment to it. place, variable,
// owner, status and number say where Store writes; min and max bound the stored value.
struct Token {
    bool isOperator = false;
    char op = 0;
    int32_t value = 0;
    Place place = Place::kNone;
    int32_t* variable = nullptr;
    Character* owner = nullptr;
    int32_t status = 0;  // member or system status
    int32_t number = 0;  // a member's variable number
    int32_t min = 0, max = 0;
};

// A computed result: with place kNone it can be read but not assigned to.
Token Literal(int32_t value) {
    Token token;
    token.value = value;
    return token;
}

// The decimal integer at the start of the text, with an optional minus
// sign; 0 without digits; beyond 32 bits it stops at the nearest limit.
int32_t LeadingInteger(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The magnitude stops at 2^31 so "-2147483648" is exact, then the clamp brings
        // "99999999999" to 2147483647; "12ab" gives 12 and "+5" gives 0.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    }
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Puts the text in place of the first "%s" of the converted message; the inserted text itself is
// not converted.
std::string WithText(const char* utf8, std::string_view text) {
    std::string message = Utf8ToCp932(utf8);
    const size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, text);
    return message;
}

// One per run: it holds the stage and the asking character and keeps the first failure, which
// every step checks.
class Evaluator {
public:
    Evaluator(RunningStage& stage, Character& self) : stage_(stage), self_(self) {}

    int32_t EvalText(std::string text, int32_t depth);
    // A failed run reports 0 whatever value was reached; the message may be empty because some
    // failures give none.
    CodeOutcome Outcome(int32_t value) const {
        CodeOutcome outcome;
        outcome.ok = !error_;
        outcome.value = error_ ? 0 : value;
        outcome.message = message_;
        return outcome;
    }

private:
    void Fail(std::string message = {}) {
        // Only the first failure is kept, so a later message cannot replace it.
        if (error_) return;
        error_ = true;
        message_ = std::move(message);
    }
    int32_t EvalFlat(const std::string& text);
    bool Tokenise(const std::string& text, std::vector<Token>& tokens);
    bool Classify(const std::string& word, Object object, Token& token);
    bool Apply(const std::string& text, const Token& left, char op, const Token& right, int32_t& result);
    void Store(const Token& target, int32_t value);
    bool CallRand(const std::string& arguments, int32_t depth, int32_t& value);

    RunningStage& stage_;
    Character& self_;
    bool error_ = false;
    std::string message_;
};

// The ")" that closes the "(" at `open`, or npos.
size_t MatchingClose(const std::string& text, size_t open) {
    // Counts every bracket from `open` on, so brackets inside the group must balance too.
    int32_t depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string::npos;
}

int32_t Evaluator::EvalText(std::string text, int32_t depth) {
    // Each bracket level and each rand argument adds one to depth.
    if (depth > kMostNesting) {
        Fail();
        return 0;
    }
    size_t segment = 0;
    for (size_t i = 0; i < text.size() && !error_;) {
        // A space starts a new word, so the name before "(" is all the text since the last space:
        // "2 * rand(1, 6)" finds "rand", while "x.rand(" names "x.rand", which is not a function.
        if (text[i] == ' ') {
            segment = ++i;
            continue;
        }
        if (text[i] != '(') {
            ++i;
            continue;
        }
        const std::string name = text.substr(segment, i - segment);
        const size_t close = MatchingClose(text, i);
        if (close == std::string::npos) {
            // Only a group named rand gets the message naming the function.
            Fail(name == "rand" ? WithText("関数 %s で\")\"が見つかりません！", name)
                                : Utf8ToCp932("\")\"が見つかりません！"));
            return 0;
        }
        const std::string inner = text.substr(i + 1, close - i - 1);
        int32_t value = 0;
        // A bracket right after a space or at the start is a plain group, evaluated as a whole
        // text one level deeper.
        if (i == segment) {
            value = EvalText(inner, depth + 1);
        } else if (name == "rand") {
            if (!CallRand(inner, depth, value)) return 0;
        } else {
            // Not a function: the parentheses stay as part of a word.
            ++i;
            continue;
        }
        if (error_) return 0;
        // The group and its name give way to the value and the scan restarts: "2 * (3 + 4)"
        // becomes "2 * 7". A negative value becomes a word like "-5", which reads back as a
        // number; assignments inside the group are already done.
        text = text.substr(0, segment) + std::to_string(value) + text.substr(close + 1);
        i = segment = 0;
    }
    if (error_) return 0;
    // Words that kept their brackets are read here as plain words.
    return EvalFlat(text);
}

bool Evaluator::CallRand(const std::string& arguments, int32_t depth, int32_t& value) {
    // Arguments split at commas outside brackets; rand needs exactly two.
    std::vector<std::string> parts(1);
    int32_t nesting = 0;
    for (char ch : arguments) {
        if (ch == '(') ++nesting;
        if (ch == ')') --nesting;
        if (ch == ',' && nesting == 0) {
            parts.emplace_back();
        } else {
            parts.back() += ch;
        }
    }
    if (parts.size() != 2) {
        Fail(WithText("関数 %s の引数が不正です！", "rand"));
        return false;
    }
    // The first argument is evaluated, with its assignments, before the second.
    const int32_t a = EvalText(parts[0], depth + 1);
    const int32_t b = EvalText(parts[1], depth + 1);
    if (error_) return false;
    value = stage_.random.Range(a, b);
    return true;
}

bool Evaluator::Classify(const std::string& word, Object object, Token& token) {
    // Only a word that is exactly one operator character is an operator; "+5" is an operand word.
    for (char op : {'=', '+', '-', '*', '/', '%'}) {
        if (word.size() == 1 && word[0] == op) {
            token.isOperator = true;
            token.op = op;
            return true;
        }
    }
    Character* owner = nullptr;
    switch (object) {
        case Object::kMy: owner = &self_; break;
        case Object::kTarget1:
        case Object::kTarget2:
        case Object::kTarget3:
        case Object::kTarget4:
            // Target objects map in order to slot numbers 1-4.
            owner = TargetOf(stage_, self_, static_cast<int32_t>(object) - static_cast<int32_t>(Object::kTarget1) + 1);
            if (!owner) {
                // An empty target slot ends the run without a word.
                Fail();
                return false;
            }
            break;
        case Object::kHero:
            owner = stage_.hero.get();
            if (!owner) {
                Fail();
                return false;
            }
            break;
        case Object::kSystem: break;
    }
    // A word starting with C or S is a common or stage variable whatever the prefix, numbered by
    // the digits after the letter; an empty list fails.
    if (word[0] == 'C' || word[0] == 'S') {
        std::vector<int32_t>& list = word[0] == 'C' ? stage_.progress.Variables : stage_.variables;
        if (list.empty()) {
            Fail();
            return false;
        }
        token.place = Place::kVariable;
        // The token keeps a pointer into the list so Store can write back.
        token.variable = &GuardedAt(list, LeadingInteger(std::string_view(word).substr(1)));
        token.value = *token.variable;
        token.min = -kMostVariableValue;
        token.max = kMostVariableValue;
        return true;
    }
    // Member names need a character owner; a status that cannot be read counts as 0.
    for (const Member& member : kMembers) {
        if (word != member.name) continue;
        if (!owner) {
            // The system object has no members of a character.
            Fail(Utf8ToCp932("オブジェクトの設定エラー!"));
            return false;
        }
        token.place = Place::kMember;
        token.owner = owner;
        token.status = member.status;
        token.number = member.variable;
        token.value = ReadCharacterStatus(*owner, member.status, member.variable).value_or(0);
        token.min = member.min;
        token.max = member.max;
        // The current maximum, not below 0, bounds hit and skill points.
        if (member.status == kCharaHitPoints) token.max = std::max(owner->maxHitPoints, 0);
        if (member.status == kCharaSkillPoints) token.max = std::max(owner->maxSkillPoints, 0);
        return true;
    }
    // System names are found under any prefix, not only "sys.".
    for (const SystemMember& member : kSystemMembers) {
        if (word != member.name) continue;
        token.place = Place::kSystem;
        token.status = member.status;
        token.value = ReadSystemStatus(stage_, member.status).value_or(0);
        switch (member.status) {
            case kSystemTime: token.max = kMostTime; break;
            case kSystemScrollX:
            case kSystemScrollY:
                token.min = -kMostScrollSpeed;
                token.max = kMostScrollSpeed;
                break;
            case kSystemScore: token.max = kMostVariableValue; break;
            default:
                token.max = kMostLives;
                if (stage_.progress.SpareLives == kUnlimitedLives) {
                    // Unlimited lives stay unlimited.
                    token.value = stage_.settings.UnlimitedLivesReadAsZero != 0 ? 0 : kUnlimitedLivesSeen;
                    // Setting min and max to the marker makes any assignment store kUnlimitedLives
                    // again.
                    token.min = token.max = kUnlimitedLives;
                }
                break;
        }
        return true;
    }
    // Every other word is a number from its leading digits, so an unknown name reads as 0 and
    // cannot be assigned to.
    token.value = LeadingInteger(word);
    return true;
}

bool Evaluator::Tokenise(const std::string& text, std::vector<Token>& tokens) {
    // A prefix ending in "." picks the object for the next word only.
    Object object = Object::kMy;
    std::string word;
    bool tokenSinceDot = false;
    for (size_t i = 0; i <= text.size(); ++i) {
        // One extra pass with a space flushes the last word.
        const char ch = i < text.size() ? text[i] : ' ';
        if (ch == '.') {
            auto named = std::find_if(kObjects.begin(), kObjects.end(), [&](const ObjectName& o) { return word == o.name; });
            if (named != kObjects.end()) {
                object = named->object;
            } else if (word == "sys") {
                object = Object::kSystem;
            } else if (!tokenSinceDot) {
                Fail(WithText("オブジェクト \"%s.\" が認識できません！", word));
                return false;
            }
            word.clear();
            tokenSinceDot = false;
            continue;
        }
        if (ch != ' ') {
            word += ch;
            continue;
        }
        if (word.empty()) continue;
        Token token;
        if (!Classify(word, object, token)) return false;
        tokens.push_back(token);
        word.clear();
        object = Object::kMy;
        tokenSinceDot = true;
    }
    return true;
}

void Evaluator::Store(const Token& target, int32_t value) {
    // Writes through the place the token was classified from; Apply fails before a literal could
    // be stored to.
    switch (target.place) {
        case Place::kVariable: *target.variable = value; break;
        case Place::kMember: {
            Character& owner = *target.owner;
            WriteCharacterStatus(stage_, owner, target.status, target.number, value);
            // Hit points below 1 on another character set stage.killPending; the asking
            // character's own hit points do not.
            if (target.status == kCharaHitPoints && &owner != &self_ && value < 1) stage_.killPending = true;
            // The new maximum is at least 1 after the clamp in Apply, so current points are
            // brought into 1 to that maximum: 80 hit points under a new maximum of 50 become 50.
            if (target.status == kCharaMaxHitPoints) owner.hitPoints = std::clamp(owner.hitPoints, 1, value);
            if (target.status == kCharaMaxSkillPoints) owner.skillPoints = std::clamp(owner.skillPoints, 1, value);
            break;
        }
        case Place::kSystem:
            switch (target.status) {
                case kSystemTime: stage_.clock.remainingTime = value; break;
                case kSystemScrollX: SetScrollSpeed(stage_, stage_.scrollX, value); break;
                case kSystemScrollY: SetScrollSpeed(stage_, stage_.scrollY, value); break;
                case kSystemScore: stage_.progress.StageScore = value; break;
                // Only lives reach the default, since the status comes from kSystemMembers.
                default: stage_.progress.SpareLives = value; break;
            }
            break;
        case Place::kNone: break;
    }
}

bool Evaluator::Apply(const std::string& text, const Token& left, char op, const Token& right, int32_t& result) {
    // Unsigned arithmetic makes overflow wrap without undefined behaviour: 2147483647 + 1 gives
    // -2147483648.
    const uint32_t a = static_cast<uint32_t>(left.value), b = static_cast<uint32_t>(right.value);
    switch (op) {
        // Sums and products wrap around in 32 bits.
        case '+': result = static_cast<int32_t>(a + b); return true;
        case '-': result = static_cast<int32_t>(a - b); return true;
        case '*': result = static_cast<int32_t>(a * b); return true;
        case '/':
        case '%':
            if (right.value == 0) {
                Fail(WithText("0除算が行われました！(%s)", text));
                return false;
            }
            if (right.value == -1) {
                // The one quotient that does not fit wraps to itself.
                result = op == '/' ? static_cast<int32_t>(0u - a) : 0;
                return true;
            }
            // Division truncates toward zero and the remainder takes the left side's sign: -7 / 2
            // gives -3 and -7 % 2 gives -1.
            result = op == '/' ? left.value / right.value : left.value % right.value;
            return true;
        default:
            // Only a token classified from a variable, member or system name can be assigned to; a
            // computed result fails.
            if (left.place == Place::kNone) {
                Fail(Utf8ToCp932("代入先が不正です！"));
                return false;
            }
            // The clamped value is both stored and the result: "my.z = 9" stores and yields 7.
            // max(min, max) keeps the clamp's range valid when a maximum is below its minimum.
            result = std::clamp(right.value, left.min, std::max(left.min, left.max));
            Store(left, result);
            return true;
    }
}

int32_t Evaluator::EvalFlat(const std::string& text) {
    std::vector<Token> tokens;
    if (!Tokenise(text, tokens)) return 0;
    const bool assignKeepsRight = stage_.settings.CodeAssignRule != 0;
    bool operated = false;
    int32_t last = 0;
    for (;;) {
        // Each pass takes the leftmost operator of the strongest level, so * / % go left to right
        // first and = comes last: "my.v1 = 2 + 3 * 4" stores 14.
        size_t found = tokens.size();
        for (int32_t level = 0; level <= 2 && found == tokens.size(); ++level) {
            for (size_t i = 0; i < tokens.size(); ++i) {
                if (tokens[i].isOperator && Level(tokens[i].op) == level) {
                    found = i;
                    break;
                }
            }
        }
        if (found == tokens.size()) break;
        // Adjacent operators, or an operator at either end, fail without a message.
        if (found == 0 || found + 1 >= tokens.size() || tokens[found - 1].isOperator || tokens[found + 1].isOperator) {
            // An operator without an operand on each side.
            Fail();
            return 0;
        }
        int32_t result = 0;
        if (!Apply(text, tokens[found - 1], tokens[found].op, tokens[found + 1], result)) return 0;
        // The result replaces the left operand; normally the operator and right operand go, but
        // with CodeAssignRule set only the operator goes and the right operand stays. Then "my.v1
        // = my.v2 = 3" gives v1 the old v2 and v2 the value 3, while without the rule the second
        // "=" finds a computed result on its left and fails.
        tokens[found - 1] = Literal(result);
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(found),
                     tokens.begin() + static_cast<std::ptrdiff_t>(assignKeepsRight ? found + 1 : found + 2));
        operated = true;
        last = result;
    }
    // The value is the last operation's result; with no operator it is the last word's value, so
    // "1 2" gives 2, and empty text gives 0.
    if (operated) return last;
    return tokens.empty() ? 0 : tokens.back().value;
}
}  // namespace

CodeOutcome EvaluateCode(RunningStage& stage, Character& self, std::string_view text) {
    // A fresh evaluator per call, so no failure carries over between runs.
    Evaluator evaluator(stage, self);
    const int32_t value = evaluator.EvalText(std::string(text), 0);
    return evaluator.Outcome(value);
}

CodeOutcome RunCode(RunningStage& stage, Character& self, std::string_view text) {
    // Points are compared with their values before the run; on failure nothing is shown, though
    // assignments made before the failure stay stored.
    const int32_t hitPoints = self.hitPoints, skillPoints = self.skillPoints;
    CodeOutcome outcome = EvaluateCode(stage, self, text);
    if (!outcome.ok) return outcome;
    ShowHitPointChange(self, self.hitPoints - hitPoints);
    ShowSkillPointChange(self, self.skillPoints - skillPoints);
    return outcome;
}

}  // namespace qm
