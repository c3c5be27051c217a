#!/usr/bin/env python3
"""Generates the bitmap fonts of the app package (data/Fonts/Big/).

Each font is a BMFont text-format file (.fnt) with one glyph page (PNG). The game asks for
"<name>-hd.fnt" with high-resolution assets and "<name>.fnt" otherwise, so every font comes in both
sizes (the normal one is half the high-resolution one).

The glyphs are a blocky 5x7 pixel design (9 rows with descenders), scaled to the font size, filled
with the font's colour and ringed by a one-pixel dark outline. The advances follow the proportions of
a common sans-serif face, so label widths (which the game's fitting formulas use) come out close to
what a real font gives. Every font holds printable ASCII (32..126) and a few kerning pairs.

Python 3 standard library only. Run from anywhere:  python3 scripts/make_fonts.py
The output is deterministic; the generated files are committed.
"""

import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Fonts", "Big")

# (name, size of the -hd variant in pixels, fill colour)
WHITE = (255, 255, 255)
FONTS = [
    ("LobbyFont", 36, WHITE),
    ("LobbyFontBig", 72, WHITE),
    ("LobsterWhite", 48, WHITE),
    ("FreeSpinsVipFont", 72, WHITE),
    ("win label win digits only", 120, (255, 210, 60)),
    ("win label plus digits only", 64, (255, 230, 90)),
    ("hourly-collect-button-font", 40, WHITE),
    ("qx_events_timer_font", 32, WHITE),
    ("ChristmasHomeTimerFont", 32, WHITE),
    ("timer_slider_promotion_clock_font_miso_white", 32, WHITE),
    ("special_gift_amount_font", 64, (255, 225, 80)),
    ("special_gift_text_font", 32, WHITE),
    ("Others/LevelCompleteScreen/levelup_popup_font_lovelo_super_big", 140, (255, 236, 120)),
    ("Others/LevelCompleteScreen/levelup_popup_font_lovelo_big", 64, (255, 236, 120)),
    ("mini_jackpot_win_font", 96, (255, 214, 80)),
    ("generic-numbers-font-regular", 72, WHITE),
    ("generic-numbers-font-bold", 72, WHITE),
    ("win_font_firefighter", 72, (255, 210, 60)),
    ("Others/SelectThemeScreen/rewarded_video_ads_popup_font_lovelo_golden", 64, (255, 210, 60)),
    ("Others/SelectThemeScreen/rewarded_video_ads_popup_font_lovelo_white", 40, WHITE),
    ("Others/CoinStoreScreen/vip-coin-store-numbers-font-bm-white_vip_lounge", 28, WHITE),
    ("Others/CoinStoreScreen/coin_store_miso_white", 32, WHITE),
    ("Others/CoinStoreScreen/coin_store_miso_white_bold", 32, WHITE),
    ("Others/CoinStoreScreen/coin_store_miso_blue", 32, (110, 190, 255)),
    ("Others/CoinStoreScreen/coin_store_miso_gray", 32, (190, 190, 200)),
    ("Others/CoinStoreScreen/vip_coin_store_miso_yellow", 32, (255, 214, 80)),
    ("Others/CoinStoreScreen/vip_coin_store_miso_white_bold", 32, WHITE),
    ("Others/CoinStoreScreen/gem_store_lovelo_yellow_with_shade", 48, (255, 220, 70)),
    ("Others/CoinStoreScreen/coin-store-numbers-font-bm", 32, WHITE),
    ("font_bodega_blue_big", 96, (110, 190, 255)),
    ("font_bodega_green", 72, (120, 230, 140)),
    ("Miso_Yellow_Coins", 48, (255, 220, 50)),
    ("font_bodega_purple", 72, (190, 110, 255)),
    ("ghost_font", 48, (200, 255, 220)),
    ("combo-font-informal", 64, (255, 236, 120)),
    ("combo-font-informal-winAmount", 72, (255, 214, 80)),
    ("Others/MoneyCount/digital_digits", 56, (255, 60, 40)),
    ("Others/MoneyCount/digital_digits_fill", 56, (90, 30, 25)),
    ("Others/MoneyCount/digital_digits_side_grey", 40, (200, 200, 200)),
    ("doubleOrNothing-win-font", 64, (255, 214, 80)),
    ("doubleOrNothing-youCould-font", 36, WHITE),
    ("doubleOrNothing-drawsRemaining-font", 32, WHITE),
    ("days-one-win", 96, (255, 214, 80)),
    ("Superclarendon_52", 52, WHITE),
    ("Superclarendon_32", 32, WHITE),
    ("Miso_White", 40, WHITE),
    # The server's out-of-coins offer: prices and coin amounts over its picture.
    ("Lovelo_Dark_NMC", 48, (60, 30, 90)),
    ("Lovelo_White_NMC", 56, WHITE),
    ("Miso_White_NMC", 36, WHITE),
    ("Miso_White_NMC_Center", 44, WHITE),
    # The pack offers' amounts, prices, patches and countdown.
    ("Miso_White_price_big", 64, WHITE),
    ("Miso_Pink", 48, (255, 110, 200)),
    ("Miso_Blue", 48, (90, 170, 255)),
    ("Miso_Dark", 40, (50, 40, 70)),
    ("Bodega_Pink_extra_multiplier", 56, (255, 90, 190)),
    ("all_in_one_impact_dark_small", 32, (40, 30, 50)),
    ("all_in_one_impact_dark_big", 56, (40, 30, 50)),
    ("timer_promotion_clock_font_miso_white", 32, WHITE),
    ("Bodega_BIG_Yellow_Coins", 72, (255, 214, 60)),
    ("Bodega_BIG_Pink_Gems", 72, (255, 110, 200)),
    ("Bodega_BIG_Blue_Diamond", 72, (110, 190, 255)),
    ("CoinsBodegaYellow", 64, (255, 214, 80)),
    ("GemsBodegaPink", 64, (255, 120, 200)),
    ("BDBodegaBlue", 64, (110, 190, 255)),
    ("valentine_activity_free_coins", 72, (255, 120, 170)),
]
# Fonts of the downloadable feature packages, written into the package's folder under data/ (the test server
# serves that folder as the package): (folder, name, size of the -hd variant, fill colour).
FEATURE_FONTS = [
    ("Images/Big/Feature/Jackpot_win_experience", "jackpot_win_experience_win_sum_font_jackpot_win_experience", 96,
     (255, 214, 80)),
    ("Images/Big/Feature/Hilogame", "font_win_hilogame", 72, (255, 214, 80)),
    ("Images/Big/Feature/Home_world_portal", "font_score_home_world_portal", 56, (120, 230, 255)),
    ("Images/Big/Feature/Sack_hunt_bonus", "LobbyFontBig_sack_hunt_bonus", 72, WHITE),
    ("Images/Big/Feature/Bonus_tnt", "LobbyFontBig_bonus_tnt", 72, WHITE),
    ("Images/Big/Feature/Bonus_catch_the_dwarf", "LobbyFontBig_bonus_catch_the_dwarf", 72, WHITE),
    ("Images/Big/Feature/Bonus_catch_the_dwarf", "CoinGiftFont_bonus_catch_the_dwarf", 64, (255, 214, 80)),
    ("Images/Big/Feature/Bubbles_cannon_bonus", "bubble_match_score_label_bubbles_cannon_bonus", 56, (255, 214, 80)),
    ("Images/Big/Feature/Bubbles_cannon_bonus", "bubble_match_time_label_bubbles_cannon_bonus", 56, WHITE),
    # The Christmas 2018 gift tree: the "+N" rising from an opened gift.
    ("Images/Big/Feature/Christmas_2018", "christmas_center_gift_award_font_christmas_2018", 64, (255, 236, 120)),
    # The video offer's wheel: the prizes on its segments and the amount of the win screen, by currency.
    ("Images/Big/Feature/Interactive_watch_video_promo", "BodegaYellowCoin_interactive_watch_video_promo", 48,
     (255, 214, 80)),
    ("Images/Big/Feature/Interactive_watch_video_promo", "BodegaPurpleGem_interactive_watch_video_promo", 48,
     (210, 130, 255)),
    ("Images/Big/Feature/Interactive_watch_video_promo", "BodegaBlueBD_interactive_watch_video_promo", 48,
     (110, 190, 255)),
    ("Images/Big/Feature/Interactive_watch_video_promo", "win_BodegaYellowCoin_interactive_watch_video_promo", 96,
     (255, 214, 80)),
    ("Images/Big/Feature/Interactive_watch_video_promo", "win_BodegaPinkGem_interactive_watch_video_promo", 96,
     (255, 120, 200)),
    ("Images/Big/Feature/Interactive_watch_video_promo", "win_BodegaBlueBD_interactive_watch_video_promo", 96,
     (110, 190, 255)),
    # The inbox: the rows' button captions, countdowns and message text (tinted by the message's mark-up), the
    # count on the lobby's inbox button.
    ("Images/Big/Feature/Inbox", "MessageCTAButton_inbox", 34, WHITE),
    ("Images/Big/Feature/Inbox", "MessageTimer_inbox", 28, WHITE),
    ("Images/Big/Feature/Inbox", "message_font_regular_inbox", 22, WHITE),
    ("Images/Big/Feature/Inbox", "message_font_bold_inbox", 22, WHITE),
    ("Images/Big/Feature/Inbox", "SuperCardsFontSmall_inbox", 26, WHITE),
    # The super cards: the copies count on a card's badge and the book's counts, an album cover's count, the prize
    # of the album completed popup.
    ("Images/Big/Feature/Super_cards", "SuperCardsFontSmall_super_cards", 26, WHITE),
    ("Images/Big/Feature/Super_cards", "SuperCardsFont_super_cards", 34, WHITE),
    ("Images/Big/Feature/Super_cards", "super_cards_album_completed_font_lovelo_super_big_super_cards", 120,
     (255, 236, 120)),
    # The puzzle experience: the board's "collected / total" counter and the win popup's prize.
    ("Images/Big/Feature/Puzzle_experience", "puzzle_font_progress_counter_puzzle_experience", 40, WHITE),
    ("Images/Big/Feature/Puzzle_experience", "puzzle_font_win_amount_puzzle_experience", 96, (255, 120, 220)),
    # The VIP lounge package's counts (balance, gems, black diamonds, level, hourly collect, lock prices, the VIP
    # collection's count on the side button), the VIP collection popups' title.
    ("Images/Big/Stage/Vip_lounge", "LobbyFont_vip_lounge", 30, WHITE),
    ("Images/Big/Stage/Vip_lounge", "vip_collection_miso_title_font_vip_lounge", 56, (255, 214, 80)),
    ("Images/Big/Stage/Vip_lounge", "LobbyFontBig_vip_lounge", 44, WHITE),
    # The adventure map package's big numbers: the dragon-eggs gallery's count and its reward (tinted by the game).
    ("Images/Big/Stage/Adventure_world", "adventure_map_stage_font_big_adventure_world", 56, WHITE),
    # The adventure challenge's counter on the machine's bar, its opening card's objective and the challenge card's
    # titles and progress, and the completion and failed cards.
    ("Images/Big/Stage/Adventure_world", "AdentureModeFontBig_adventure_world", 56, WHITE),
    # The adventure map package's numbers: a stage's number, and a timed challenge's clock over its machine.
    ("Images/Big/Stage/Adventure_world", "adventure_map_stage_number_font_adventure_world", 36, WHITE),
    # The coins a challenge skipped with gems pays, rising from its stage on the map.
    ("Images/Big/Stage/Adventure_world", "adventure_map_skip_challenge_font_adventure_world", 64, (255, 214, 80)),
    # The VIP suits' prize show: the rolling column of prizes.
    ("Images/Big/Stage/Vip_lounge", "VIPSuits_prize_font_vip_lounge", 48, (255, 214, 80)),
    # The VIP locked message: the player's level on the star of its bar.
    ("Images/Big/Stage/Vip_Lounge", "level_vip_locked_popup_vip_lounge", 28, WHITE),
    ("Images/Big/Stage/Cavemen", "cascade_bar_count_free_spins_bar_label_win_prize_big_cavemen", 120, (255, 214, 80)),
    ("Images/Big/Stage/Jungle_fever", "cascade_bar_count_free_spins_bar_label_win_prize_big_jungle_fever", 120,
     (255, 214, 80)),
    ("Images/Big/Stage/Candy", "komika-clawcrane-win_candy", 64, WHITE),
    ("Images/Big/Stage/Casino_match", "cascade_count_bar_number_font_casino_match", 48, (255, 214, 80)),
    ("Images/Big/Stage/Kronos_mystery", "norse_white_numbers_kronos_mystery", 56, WHITE),
    ("Images/Big/Stage/Phoenix_synergy", "font_normal_phoenix_synergy", 40, WHITE),
    ("Images/Big/Stage/Phoenix_synergy", "font_bonus_phoenix_synergy", 64, (255, 214, 80)),
    ("Images/Big/Stage/Scrabble", "WordMatchFont_scrabble", 72, (255, 214, 80)),
    ("Images/Big/Stage/Winner", "lovelo_side_bet_winner", 48, (255, 214, 80)),
    ("Images/Big/Stage/Winner", "lovelo_side_bet_small_winner", 28, WHITE),
    ("Images/Big/Stage/Winner", "lovelo_side_bet_big_winner", 64, WHITE),
    # The pirates' cannon's points, tinted yellow by the game.
    ("Images/Big/Stage/Pirateslegends", "komika-win_pirateslegends", 64, WHITE),
    ("Images/Big/Stage/Ladybug", "font_snailrace_ladybug", 48, WHITE),
    # Video poker's captions, banner, result, bet and win.
    ("Images/Big/Stage/Video_poker", "LobbyFontBig_video_poker", 72, WHITE),
    # The Christmas home's gift win amount.
    ("Images/Big/Stage/Christmas_2014", "cm_morning_coins_christmas_2014", 72, (255, 214, 80)),
    # The World Cup machine's cup popup: its prize and the rising amount.
    ("Images/Big/Stage/Goaltime", "win_font_goaltime", 72, (255, 214, 80)),
]
# The same for machine packages (Images/Big/Stage/<Tag>, served the same way): the symbol counters' prize fonts.
for folder, tag in (("Elemental", "elemental"), ("Mushroom_story", "mushroom_story"),
                    ("Tiger_blizzard_2", "tiger_blizzard_2")):
    FEATURE_FONTS.append(("Images/Big/Stage/" + folder, "symbol_collection_side_experience_label_win_prize_" + tag, 36,
                          WHITE))
    FEATURE_FONTS.append(("Images/Big/Stage/" + folder, "symbol_collection_side_experience_label_win_prize_big_" + tag,
                          120, (255, 214, 80)))
# The central sticky wild of "underwater_mystery": the average bet, the "+n" of a firing and the free spins won.
for name, px, colour in (("average_bet_font", 36, WHITE), ("bar_reaction_font", 64, (255, 214, 80)),
                         ("win_screen_font", 120, (255, 214, 80))):
    FEATURE_FONTS.append(("Images/Big/Stage/Underwater_mystery",
                          "multi_step_central_wild_side_exceprience_" + name + "_underwater_mystery", px, colour))
# The redemption game's counter, prize and summary fonts.
for folder, tag, fonts in (("Arcade", "arcade", (("Lovelo-Red", 48, (255, 70, 60)),
                                                 ("Lovelo-Dark-Purple", 48, (110, 40, 150)))),
                           ("Lady_claus", "lady_claus", (("Lovelo-Yellow", 48, (255, 220, 50)),
                                                         ("Lovelo-White", 48, WHITE),
                                                         ("Lovelo-White-Summery", 72, WHITE)))):
    for name, px, colour in fonts:
        FEATURE_FONTS.append(("Images/Big/Stage/" + folder, name + "_" + tag, px, colour))
# The match bonus of "flowers" and "bluestreef": its score, prize and multiplier fonts, in the machine's folder.
for folder, tag in (("Flowers", "flowers"), ("Bluestreef", "bluestreef")):
    FEATURE_FONTS.append(("Images/Big/Stage/" + folder, "MatchBonus/Fonts/gill-sans-orange_" + tag, 72, (255, 160, 40)))
    FEATURE_FONTS.append(("Images/Big/Stage/" + folder, "MatchBonus/Fonts/gill-sans-blue_" + tag, 48, (80, 170, 255)))
# The match-any machine's own font, in each of its themes' folders: the statistics of a run of spins.
for folder, tag in (("Casino_match", "casino_match"), ("Dragon_match", "dragon_match"),
                    ("Christmas_2015_match", "christmas_2015_match")):
    FEATURE_FONTS.append(("Images/Big/Stage/" + folder, "font_ui_" + tag, 40, WHITE))
# The Christmas workshop's gift popup: the captions of the items flying out of the gift.
FEATURE_FONTS.append(("Images/Big/Stage/Christmas_2014", "cm_Collect_screen_bm_christmas_2014", 40, WHITE))
for currency, colour in (("Miso_Yellow_coins_", (255, 220, 50)), ("Miso_Pink_gems_", (255, 110, 200)),
                         ("Miso_Blue_BD_", (90, 170, 255))):
    for size_name, px in (("big", 72), ("medium", 52), ("small", 36)):
        FONTS.append(("Others/AllInOnePromo/" + currency + size_name, px, colour))

OUTLINE = (30, 30, 40)
MAX_PAGE = 1024

# Advance widths in thousandths of the em, in the proportions of a common sans-serif face.
ADVANCE = dict(zip(
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
    [278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
     556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015,
     667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,
     611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, 333,
     556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500,
     278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584]))

# Pairs closer than their advances: (pairs, amount in thousandths of the em).
KERNING = [
    ("AV VA AT TA AY YA AW WA LT LY LV Yo Ya Ye To Ta Te T. T, V. Y. P. F.", -74),
    ("Va Wa r. y. 11", -37),
]

# 7 rows sit on the baseline (cap height); 9 rows add two descender rows below it.
GLYPHS = {
    ' ': [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    '!': ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    '"': [".#.#.", ".#.#.", ".#.#.", ".....", ".....", ".....", "....."],
    '#': [".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."],
    '$': ["..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."],
    '%': ["##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"],
    '&': [".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"],
    "'": ["..#..", "..#..", ".#...", ".....", ".....", ".....", "....."],
    '(': ["...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."],
    ')': [".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."],
    '*': [".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."],
    '+': [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    ',': [".....", ".....", ".....", ".....", ".....", ".....", ".....", ".##..", ".#..."],
    '-': [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    '.': [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    '/': [".....", "....#", "...#.", "..#..", ".#...", "#....", "....."],
    '0': [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    '1': ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    '2': [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    '3': ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    '4': ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    '5': ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    '6': ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    '7': ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    '8': [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    '9': [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    ':': [".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."],
    ';': [".....", ".....", ".##..", ".##..", ".....", ".##..", ".##..", "..#..", ".#..."],
    '<': ["...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."],
    '=': [".....", ".....", "#####", ".....", "#####", ".....", "....."],
    '>': [".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."],
    '?': [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    '@': [".###.", "#...#", "....#", ".##.#", "#.#.#", "#.#.#", ".###."],
    'A': [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'D': ["###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    'F': ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    'G': [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    'H': ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    'I': [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    'J': ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    'K': ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'M': ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    'N': ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'P': ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    'Q': [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    'R': ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    'S': [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'U': ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'V': ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    'W': ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    'X': ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    'Y': ["#...#", "#...#", "#...#", ".#.#.", "..#..", "..#..", "..#.."],
    'Z': ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    '[': [".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."],
    '\\': [".....", "#....", ".#...", "..#..", "...#.", "....#", "....."],
    ']': [".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."],
    '^': ["..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."],
    '_': [".....", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "#####"],
    '`': [".#...", "..#..", "...#.", ".....", ".....", ".....", "....."],
    'a': [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    'b': ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."],
    'c': [".....", ".....", ".###.", "#....", "#....", "#...#", ".###."],
    'd': ["....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"],
    'e': [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    'f': ["..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."],
    'g': [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    'h': ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    'i': ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    'j': ["...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    'k': ["#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."],
    'l': [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    'm': [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"],
    'n': [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    'o': [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    'p': [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
    'q': [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"],
    'r': [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    's': [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    't': [".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."],
    'u': [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    'v': [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    'w': [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    'x': [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    'y': [".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    'z': [".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"],
    '{': ["...#.", "..#..", "..#..", ".#...", "..#..", "..#..", "...#."],
    '|': ["..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    '}': [".#...", "..#..", "..#..", "...#.", "..#..", "..#..", ".#..."],
    '~': [".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."],
}


def check_tables():
    chars = [chr(c) for c in range(32, 127)]
    missing = [c for c in chars if c not in GLYPHS or c not in ADVANCE]
    if missing:
        sys.exit("make_fonts: no glyph or advance for %r" % missing)
    for c, rows in GLYPHS.items():
        if len(rows) not in (7, 9) or any(len(r) != 5 or set(r) - set(".#") for r in rows):
            sys.exit("make_fonts: bad pattern for %r" % c)


def png_bytes(width, height, pixels):
    """pixels: bytearray of straight RGBA rows, top to bottom."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += pixels[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


class Metrics:
    def __init__(self, size):
        self.size = size
        self.row = max(1, round(size * 0.72 / 7))
        self.cap = 7 * self.row
        self.line_height = round(size * 1.2)
        self.base = round(size * 0.93)
        self.bearing = max(1, round(size * 0.06))


def rasterise(char, m):
    """The glyph's mask (list of rows of bools) and its placement, or None for an empty glyph."""
    rows = GLYPHS[char]
    advance = round(ADVANCE[char] * m.size / 1000)
    cols = [x for x in range(5) if any(r[x] == "#" for r in rows)]
    used = [y for y in range(len(rows)) if "#" in rows[y]]
    if not cols:
        return advance, None
    c0, c1 = cols[0], cols[-1]
    r0, r1 = used[0], used[-1]
    ncols = c1 - c0 + 1
    ink_w = max(min(ncols, advance), advance - 2 * m.bearing)
    ink_h = (r1 - r0 + 1) * m.row
    mask = []
    for y in range(ink_h):
        pattern = rows[r0 + y // m.row]
        mask.append([pattern[c0 + x * ncols // ink_w] == "#" for x in range(ink_w)])
    xoffset = m.bearing - 1
    yoffset = m.base - m.cap + r0 * m.row - 1
    return advance, (mask, xoffset, yoffset)


def glyph_pixels(mask, colour):
    """RGBA rows of the glyph with a one-pixel outline around the ink."""
    h, w = len(mask), len(mask[0])
    out_w, out_h = w + 2, h + 2
    fill = bytes(colour) + b"\xff"
    ring = bytes(OUTLINE) + b"\xff"
    clear = b"\x00\x00\x00\x00"
    rows = []
    for y in range(out_h):
        row = bytearray()
        for x in range(out_w):
            my, mx = y - 1, x - 1
            if 0 <= my < h and 0 <= mx < w and mask[my][mx]:
                row += fill
                continue
            near = any(0 <= my + dy < h and 0 <= mx + dx < w and mask[my + dy][mx + dx]
                       for dy in (-1, 0, 1) for dx in (-1, 0, 1))
            row += ring if near else clear
        rows.append(bytes(row))
    return out_w, out_h, rows


def pack(boxes, width):
    """Shelf packing with one pixel between glyphs. boxes: [(key, w, h)] -> {key: (page, x, y)}, heights."""
    places, heights = {}, [0]
    x = y = shelf = 1
    page = 0
    for key, w, h in sorted(boxes, key=lambda b: (-b[2], b[0])):
        if x + w + 1 > width:
            x, y, shelf = 1, y + shelf + 1, 1
        if y + h + 1 > MAX_PAGE:
            page += 1
            heights.append(0)
            x, y, shelf = 1, 1, 1
        places[key] = (page, x, y)
        x += w + 1
        shelf = max(shelf, h)
        heights[page] = max(heights[page], y + h + 1)
    return places, heights


def pow2(n):
    p = 64
    while p < n:
        p *= 2
    return p


def make_font(name, face, size, colour):
    m = Metrics(size)
    chars = [chr(c) for c in range(32, 127)]
    glyphs = {}
    boxes = []
    for c in chars:
        advance, shape = rasterise(c, m)
        if shape is None:
            glyphs[c] = (advance, None)
            continue
        mask, xoffset, yoffset = shape
        w, h, rows = glyph_pixels(mask, colour)
        glyphs[c] = (advance, (xoffset, yoffset, w, h, rows))
        boxes.append((ord(c), w, h))

    for width in (64, 128, 256, 512, 1024):
        places, heights = pack(boxes, width)
        if len(heights) == 1 and pow2(heights[0]) <= width:
            break
    page_sizes = [(width, min(MAX_PAGE, pow2(h))) for h in heights]

    stem = os.path.basename(name)
    folder = os.path.join(OUT, os.path.dirname(name))
    os.makedirs(folder, exist_ok=True)
    page_files = ["%s_%d.png" % (stem, i) for i in range(len(page_sizes))]
    pages = [bytearray(pw * ph * 4) for pw, ph in page_sizes]
    for c, (advance, shape) in glyphs.items():
        if shape is None:
            continue
        _, _, w, h, rows = shape
        page, x, y = places[ord(c)]
        pw = page_sizes[page][0]
        for dy, row in enumerate(rows):
            start = ((y + dy) * pw + x) * 4
            pages[page][start:start + w * 4] = row

    lines = [
        'info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=1,1 outline=1' % (face, size),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=0"
        % (m.line_height, m.base, page_sizes[0][0], page_sizes[0][1], len(page_sizes)),
    ]
    for i, f in enumerate(page_files):
        lines.append('page id=%d file="%s"' % (i, f))
    lines.append("chars count=%d" % len(chars))
    for c in chars:
        advance, shape = glyphs[c]
        if shape is None:
            lines.append("char id=%d x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=%d page=0 chnl=15"
                         % (ord(c), advance))
            continue
        xoffset, yoffset, w, h, _ = shape
        page, x, y = places[ord(c)]
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d chnl=15"
                     % (ord(c), x, y, w, h, xoffset, yoffset, advance, page))
    kerning = []
    for pairs, amount in KERNING:
        for pair in pairs.split():
            kerning.append((ord(pair[0]), ord(pair[1]), min(-1, round(amount * size / 1000))))
    lines.append("kernings count=%d" % len(kerning))
    for first, second, amount in kerning:
        lines.append("kerning first=%d second=%d amount=%d" % (first, second, amount))

    with open(os.path.join(folder, stem + ".fnt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    for f, (pw, ph), pixels in zip(page_files, page_sizes, pages):
        with open(os.path.join(folder, f), "wb") as out:
            out.write(png_bytes(pw, ph, pixels))


def main():
    check_tables()
    for name, hd_size, colour in FONTS:
        face = os.path.basename(name)
        make_font(name + "-hd", face, hd_size, colour)
        make_font(name, face, round(hd_size / 2), colour)
    for folder, name, hd_size, colour in FEATURE_FONTS:
        relative = os.path.relpath(os.path.join(ROOT, "data", folder, name), OUT)
        make_font(relative + "-hd", name, hd_size, colour)
        make_font(relative, name, round(hd_size / 2), colour)
    print("make_fonts: %d fonts written to %s, %d to feature packages"
          % (2 * len(FONTS), os.path.relpath(OUT, ROOT), 2 * len(FEATURE_FONTS)))


if __name__ == "__main__":
    main()
