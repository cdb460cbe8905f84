#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Color.h"
#include "game/core/CardUnexpected.h"

namespace game {

class Player;
class Transaction;

// The state of the running match (process-wide, main thread only) and the small helpers every
// screen uses. Impossible arguments raise std::runtime_error with a "!!! ERRO !!! " message.
class MyUtil {
public:
    enum class ColorPinType : std::int32_t {
        Red = 0,
        Green = 1,
        Blue = 2,
        Purple = 3,
        Yellow = 4,
        Grey = 5,
        TOTAL = 6
    };
    enum class ActionType : std::int32_t { Payment = 0, Deposit = 1, Gift = 2, TOTAL = 3 };

    static inline const std::string GAME_VERSION = "v1.0.3";

    static constexpr engine::scene::Color COLOR_PIN_RED{0.8863f, 0.3412f, 0.2588f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_GREEN{0.0862f, 0.4902f, 0.2745f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_BLUE{0.1176f, 0.4706f, 0.5765f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_PURPLE{0.5451f, 0.4039f, 0.6431f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_YELLOW{0.5725f, 0.4902f, 0.1255f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_GREY{0.4584f, 0.4627f, 0.4588f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_RED_OFF{0.4627f, 0.1647f, 0.1216f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_GREEN_OFF{0.0431f, 0.247f, 0.1372f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_BLUE_OFF{0.0549f, 0.2314f, 0.2902f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_PURPLE_OFF{0.298f, 0.2235f, 0.3569f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_YELLOW_OFF{0.3059f, 0.2588f, 0.0627f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_GREY_OFF{0.2588f, 0.2431f, 0.2392f, 1.0f};
    static constexpr engine::scene::Color COLOR_PIN_BLACK{1.0f, 0.6353f, 0.9686f, 1.0f};

    // "###############" in these texts stands for a player's name (or "Jogador", or a date).
    static inline const std::string TEXT_MACHINE_HELP_MESSAGE =
        "###############, encoste o seu cartão no espaço abaixo.";
    static inline const std::string TEXT_MACHINE_HELP_MESSAGE_2 = "###############, escolha sua cor no espaço abaixo.";
    static inline const std::string TEXT_MACHINE_HELP_MESSAGE_3 =
        "Escolha a sua cor no espaço abaixo para receber seu saldo inicial.";
    static inline const std::string TEXT_NO_MONEY =
        "###############, seu saldo é insuficiente para realizar essa operação. Use as seguintes opções para obter "
        "mais fundos:\n\nVender imóveis de um terreno\nVender títulos a um jogador\nHipotecar um título\n\nTente "
        "novamente após obter mais fundos.";
    static inline const std::string TEXT_ERROR_MACHINE_1a = "Não foi possível ler o seu cartão.";
    static inline const std::string TEXT_ERROR_MACHINE_1b = "Encoste o seu cartão no espaço abaixo novamente.";
    static inline const std::string TEXT_ERROR_MACHINE_2a = "Essa cor não é a cor esperada.";
    static inline const std::string TEXT_ERROR_MACHINE_2b = "Escolha outra cor";
    static inline const std::string TEXT_ERROR_MACHINE_2c = "Essa cor já foi escolhida.";
    static inline const std::string TEXT_ERROR_MACHINE_2d = "Saldo insuficiente";
    static inline const std::string TEXT_RESTART_GAME_TITLE = "REINICIAR O JOGO?";
    static inline const std::string TEXT_RESTART_GAME = "Uma nova partida com os mesmos jogadores será iniciada!";
    static inline const std::string TEXT_FINISH_GAME_TITLE = "ENCERRAR JOGO?";
    static inline const std::string TEXT_FINISH_GAME =
        "Todas as informações dos jogadores desta partida serão apagadas!";
    static inline const std::string TEXT_HAS_SAVED_GAME =
        "Encontramos uma partida do dia ############### que não foi terminada.";

    // The unexpected-event deck, 20 cards.
    static const std::vector<CardUnexpected> CARDS;

    static std::int32_t amountMaxPlayers;
    static std::vector<std::shared_ptr<Player>> players;
    static bool isLogoIn;
    static bool playWithCards;
    // One list per player id, 0 to N; list 0 belongs to nobody.
    static std::vector<std::vector<Transaction>> transactions;

    // Back to the state of process start (for tests).
    static void Reset();

    // Whole amounts grouped by three with "." ("1.234.567", "-2.000"); "0" for zero.
    static std::string FormatTextMoney(std::int64_t money);
    // The same for the keypad's digit string: "0" gives "0"; any other text is read as a signed 32-bit
    // integer, so "00" gives "" and "0012" gives "12". Throws std::invalid_argument for other text.
    static std::string FormatTextMoney(const std::string& digits);
    // "mm:ss" for seconds ≥ 0; minutes grow past two digits ("100:00").
    static std::string ChangeTimeString(std::int32_t timeSeconds);

    static engine::scene::Color GetColorByEnum(ColorPinType type);
    static engine::scene::Color GetDisabledColorByEnum(ColorPinType type);
    // The first player of the roster with that colour, or empty.
    static std::shared_ptr<Player> GetPlayerByColorEnum(ColorPinType type);

    // Moves the game logo (the node tagged "LogoGame") in or out with its animator's clips
    // "LogoGameEntering" / "LogoGameLeaving", only when that changes isLogoIn. Without such a node
    // nothing happens.
    static void AnimateLogo(bool isEntering);
};

}  // namespace game
