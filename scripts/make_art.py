#!/usr/bin/env python3
"""Generates the stand-in pictures of the app package (data/Images/...).

Every picture data/manifest.json lists is drawn at the listed size, and so are the shared reel symbols
(Images/Big/Symbols/..., which the manifest does not list: a machine without them draws its own stand-in) and the
match machines' board items (Images/Big/Stage/<machine>/item_1_<tag> ..., not listed either).
What a picture shows follows from its name: reel symbols are fruit, bars, sevens and the special symbols;
buttons are rounded buttons with a short label taken from the name (pressed variants darker, disabled ones
grey); panels, popups and bars are framed gradients; machine banners carry the machine's name; backgrounds
are gradients; coins, gems and black diamonds are simple shapes. See RULES below for the name patterns.

Each generated file carries a tEXt chunk (MARKER): a file without it is real art, which the script never
overwrites, and which --check accepts as it is.

  scripts/make_art.py           writes every generated picture that is missing or out of date
  scripts/make_art.py --check   exits 1 (naming the files) when a committed picture is not what the
                                script draws now, or a listed picture has no file

It also writes data/manifest.index from data/manifest.json (and --check fails when it does not match): the
manifest's pictures one a line, sorted, which the game maps and searches instead of parsing the manifest at
its launch (engine/platform/ManifestIndex.h).

The output is deterministic (no timestamps, colours from a hash of the name, fixed font options). It needs
Cairo's Python binding from Debian (python3-cairo, for /usr/bin/python3) and the DejaVu fonts
(fonts-dejavu-core); scripts/setup.sh installs both. Under another Python without Cairo the script runs
itself again with /usr/bin/python3.
"""

import os
import sys

try:
    import cairo
except ImportError:
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    sys.exit("make_art.py: Cairo's Python binding is missing (Debian package python3-cairo; scripts/setup.sh)")

import colorsys
import hashlib
import io
import json
import math
import plistlib
import re
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
MANIFEST = os.path.join(DATA, "manifest.json")
MANIFEST_INDEX = os.path.join(DATA, "manifest.index")
IMAGES = os.path.join(DATA, "Images")
MARKER_KEY = b"Software"
MARKER = b"Quorvex stand-in art (scripts/make_art.py)"
FONT = "DejaVu Sans"

# The shared reel symbols: file (under data/, without "-hd"/".png"), kind. The machine asks for
# Symbols/<kind folder>/<name>; a symbol is 150 pixels square with high-resolution assets, 75 otherwise.
SYMBOL_SIDE = 75
SYMBOLS = [
    ("Images/Big/Symbols/normal/item_01", "seven"),
    ("Images/Big/Symbols/normal/item_02", "bar3"),
    ("Images/Big/Symbols/normal/item_03", "bar2"),
    ("Images/Big/Symbols/normal/item_04", "bar1"),
    ("Images/Big/Symbols/normal/item_05", "bell"),
    ("Images/Big/Symbols/normal/item_06", "melon"),
    ("Images/Big/Symbols/normal/item_07", "grapes"),
    ("Images/Big/Symbols/normal/item_08", "plum"),
    ("Images/Big/Symbols/normal/item_09", "lemon"),
    ("Images/Big/Symbols/normal/item_10", "cherries"),
    ("Images/Big/Symbols/wild/wild", "wild"),
    ("Images/Big/Symbols/scatter/scatter", "scatter"),
    ("Images/Big/Symbols/bonus/bonus", "bonus_symbol"),
    ("Images/Big/Symbols/jackpot/jackpot", "jackpot_symbol"),
    ("Images/Big/Symbol/mysterybox/mysterybox", "mystery"),
]

# The match-any machines' board items (the manifest lists only their animation frames): item_1 .. item_6, the
# bonus, scatter and jackpot of each machine's folder, drawn as reel symbols so that a match reads at a glance;
# 46 points square, 92 pixels with high-resolution assets.
GRID_ITEM_SIDE = 46
GRID_ITEM_KINDS = [("item_1", "cherries"), ("item_2", "lemon"), ("item_3", "plum"), ("item_4", "grapes"),
                   ("item_5", "melon"), ("item_6", "bell"), ("bonus", "bonus_symbol"), ("scatter", "scatter"),
                   ("jackpot", "jackpot_symbol")]
GRID_ITEM_MACHINES = [("Dragon_match", "dragon_match"), ("Casino_match", "casino_match"),
                      ("Christmas_2015_match", "christmas_2015_match")]

# Name patterns, first match wins: (regular expression on the file's base name, lower case, without
# "-hd"; kind). Kinds are the draw_* functions below.
RULES = [
    # The diagonal machine of "gears_of_fortune": its six triangle symbols (a lower half of a square, legs on
    # the left and bottom edges; the machine turns it for an upper half), the strips' separator and the cogs.
    (r"^item_0[1-6]_gears_of_fortune$", "diagonal_symbol"),
    (r"^symbol_seperator_gears_of_fortune$", "diagonal_separator"),
    (r"^special_item_cog_gears_of_fortune$", "cog"),
    # Video poker's table: its background, bars and title, the card backs, the result box and the double
    # marks, the bet lock, and the light sweeps over the deal and double buttons (the buttons themselves fall
    # to the button rule below; the game writes their captions).
    (r"^bg_video_poker$", "background"),
    (r"^(generic_ui_up_bar_nojeckpot_videopocker|bottombar_bg|bottombar_win)_video_poker$", "bar"),
    (r"^title_jackorhiger_video_poker$", "banner"),
    (r"^card_cover_video_poker$", "card_back"),
    # The 52 cards of the table (value 1 ace to 13 king, the suit), the held mark and the glow of a paying card.
    (r"^(1[0-3]|[1-9])_(hearts|diamonds|clubs|spades)_video_poker$", "vp_card"),
    (r"^card_held_video_poker$", "badge"),
    (r"^card_select_video_poker$", "glow"),
    (r"^card_(win|lose)_video_poker$", "frame"),
    (r"^(card_bg_win|popup_bgtext)_video_poker$", "panel"),
    # The pay-table panel and its row highlights (its close button falls to the button rule).
    (r"^paytable_bg_video_poker$", "panel"),
    (r"^paytable_bt_on_(middle|lefttop|righttop|leftbottom|rightbottom)_video_poker$", "frame"),
    (r"^bt_betplus_lock_video_poker$", "lock"),
    (r"^bt_double_light_sweep_\d+_video_poker$", "shine"),
    # The grid machines' screens: the match-any table (a clear window over its 6 by 6 board) and the board,
    # the diagonal board's frame over the strips (a clear window over its 5 x 3 squares of 75 points), the
    # board under the strips and the darkening under the win show.
    # The Christmas match machine's collection: six counter boxes, the golden gift (its lid a strip), the
    # event icons the special-event badge shows.
    (r"^christmas_collection_box_\d_christmas_2015_match$", "panel"),
    (r"^christmas_collection_golden_box_body(_with_coins)?_christmas_2015_match$", "gift_box"),
    (r"^christmas_collection_golden_box_top_christmas_2015_match$", "bar"),
    # The Christmas machine's bonus choice, Falling Gifts and genie, and the Christmas 2016 prize popup.
    (r"^christmas_bonus_gift-(orange|green|purple|gold)$", "gift_box"),
    (r"^christmas_bonus_gift-(parachute|dynamite)$", "generic"),
    (r"^christmas_bonus_facebook-connect$|^falling_gifts_go$", "button"),
    (r"^christmas_bonus_to-unlock-connect-to-facebook$|^falling_gifts_catch$", "text_strip"),
    (r"^christmas_bonus_(win|time)$", "panel"),
    (r"^winscreen_gifts_(christmas2016|latino)$", "gift_box"),
    (r"^winscreen_hohoho_(christmas2016|latino)$", "text_strip"),
    (r"^winscreen_prize_box_(christmas2016|latino)$", "panel"),
    (r"^(santa_sledge|riendeer)_spine_christmas2016$", "generic"),
    # The World Cup machine: its court, the ball's roll frames, the cups, and its popups' texts and boards.
    (r"^court_goaltime$", "panel"),
    (r"^(item_06|enemy_shoe)_goaltime$", "shoe"),
    (r"^ball_\d+_goaltime$", "ring"),
    (r"^cup_[a-z]+_goaltime$", "star"),
    (r"^(win_text|champion_text)_goaltime$", "text_strip"),
    (r"^(win_bg-screen|win_bg-trophy|worlcup_info|bet_tooltip)_goaltime$", "panel"),
    (r"^info_x_(btn|on)_goaltime$", "button"),
    (r"^qx_events_icon_\w+$", "star"),
    (r"^qx_events_timer_strip$", "bar"),
    (r"^bg_table_(casino|dragon|christmas_2015)_match$", "grid_table"),
    (r"^bg_board_(casino|dragon|christmas_2015)_match$", "grid_board"),
    # The match-any characters: the dragon's front of the table (clear but for the ledge over the dragon's feet),
    # the dragon's still picture the dragon is placed by, and the three skeletons' atlas pages.
    (r"^bg_table_front_dragon_match$", "grid_table_front"),
    (r"^dragon_static_dragon_match$", "dragon"),
    (r"^spine_dragon_dragon_match$", "dragon"),
    (r"^spine_(santa_christmas_2015|cocktail_glass_casino)_match$", "generic"),
    (r"^bg_board_gears_of_fortune$", "grid_frame"),
    # The match items' frame animations: explosion (also the bonus, scatter and jackpot's special animation)
    # and transformation into a wild, frame N of the item's sequence.
    (r"^(item_[1-6]|bonus|scatter|jackpot)(_transform_wild)?_\d+_(casino|dragon|christmas_2015)_match$",
     "grid_item_frame"),
    (r"^board_gears_of_fortune$", "panel"),
    (r"^special_item_symbol_layer_darkening_gears_of_fortune$", "grid_darkening"),
    # The match-any genie's shots (the dragon's fire ball and the frames of its burst, the glass's ice cube and
    # the shine where it lands) and the banners praising a chained win.
    (r"^fire_ball(_\d+)?_dragon_match$", "glow"),
    (r"^ice_cube_casino_match$", "gem"),
    (r"^shining_anim_\d+_casino_match$", "shine"),
    (r"^chainfeedback_level_\d_(casino|dragon|christmas_2015)_match$", "banner"),
    # The grid machines' rules: the paytable of each and the match machine's info page (their buttons fall to
    # the general rules below).
    (r"^(paytable|machine_info)_((casino|dragon|christmas_2015)_match|gears_of_fortune)$", "grid_page"),
    # The dragon-eggs gallery of the adventure map's package: its cave and nest, the seven eggs (in colour held,
    # grey missing) with their white glow and the shell's shatter frames, the dragons' bodies and wings, the
    # The adventure challenge card (its bubble, bar, reward, medal halo and buttons) and the map's paged help.
    (r"^popup-bubble_empty_adventure_world$", "panel"),
    (r"^popup-progress_bar_fill_adventure_world$", "progress"),
    (r"^popup-reward_adventure_world$", "gift_box"),
    (r"^popup-medal_halo_adventure_world$", "glow"),
    (r"^stage_popup_(play|resume|skip)_(static|pressed|disabled)_adventure_world$", "button"),
    (r"^info-popup_0\d_adventure_world$", "adventure_help_page"),
    (r"^dot-page_indicator_empty_adventure_world$", "ring"),
    # completion popup's group of dragons; its buttons and panels fall to the general rules below.
    (r"^dragon_eggs_background_adventure_world$", "dragon_nest"),
    (r"^dragoneggscollection_dragoneggscollectionitem0\d_adventure_world$", "dragon_egg"),
    (r"^dragon_eggs_egg_\d_gray_adventure_world$", "dragon_egg"),
    (r"^dragon_eggs_egg_white_adventure_world$", "glow"),
    (r"^dragon_eggs_egg_shatter_anim_\d+_adventure_world$", "egg_shard"),
    (r"^dragon_eggs_dragon_wing_\d_adventure_world$", "dragon_wing"),
    (r"^dragon_eggs_dragon_\d_adventure_world$", "dragon"),
    (r"^dragon_eggs_complete_dragon_group_adventure_world$", "dragon"),
    (r"^adventure_map_dragon_lair_adventure_world$", "dragon_lair"),
    # The world map's special areas: the neon signs of the Easter tree, the haunted house and the dragon lair (lit
    # and dim), the Halloween map's back-to-map sign and the space map's back sign, the spaceship (01 the locked one
    # on its pedestal) with its gem button, the Easter bunny waving from the tree and the egg counter's icon.
    (r"^adventure_map_(easter|halloween|dragon_lair)_sign_(green|purple|normal|glowing)_adventure_world$", "neon_sign"),
    (r"^back_to_map_sign_(on|off)_adventure_halloween$", "neon_sign"),
    (r"^adventure_space_back_static(_lit)?_adventure_space$", "neon_sign"),
    (r"^adventure_map_spaceship_0[12]_adventure_world$", "spaceship"),
    (r"^adventure_map_spaceship_gem_button_adventure_world$", "button"),
    (r"^easter_first_experience_bob_pops_out_\d+_adventure_world$", "bunny"),
    (r"^dragon_egg_white_adventure_world$", "egg"),
    (r"^dragon_eggs_collection_counter_adventure_world$", "panel"),
    (r"^dragon_eggs_(collection_complete_popup|info_bg)_adventure_world$", "dragon_popup"),
    # The adventure challenge's completion and failed cards: their bubbles, the medal of each mark with its ten
    # shine frames, the reward's frame, the out-of-time headline and the Easter map's bunnies won.
    (r"^(completed_popup-bubble|failed-bubble)_adventure_\w+$", "panel"),
    (r"^completed_medal-(bronze|silver|gold)(_\d\d)?_adventure_\w+$", "completed_medal"),
    (r"^completed_reward-frame(_no_coin)?_adventure_\w+$", "panel"),
    (r"^adventure_mode_challenge_time_text_out_of_time_adventure_world$", "out_of_time"),
    (r"^easter_2015_item_\d_challenge_win_image_adventure_easter$", "egg"),
    # The adventure challenge on its machine: the bar at the left (its panel and rim, the counter's plate, the
    # gauge's track and fill, the medal of each map's package) and the challenge's opening card with its go
    # button, the symbol's square and the timed challenge's clock.
    (r"^progress_bg_adventure_world$", "panel"),
    (r"^progress_frame_adventure_world$", "frame"),
    (r"^adventure_map_progress_frame_bar_adventure_world$", "bar"),
    (r"^progress_bar-frame_adventure_world$", "frame"),
    (r"^progress_bar_adventure_world$", "challenge_gauge"),
    (r"^progress_medal-(bronze|silver|gold)_adventure_\w+$", "challenge_medal"),
    (r"^adventure_map_go_challenge_bg_adventure_world$", "challenge_card"),
    (r"^adventure_map_go_challenge_go_(static|pressed)_adventure_world$", "button"),
    (r"^adventure_map_go_challenge_square_adventure_world$", "vip_reel_square"),
    (r"^adventure_mode_challenge_time_clock_adventure_world$", "challenge_clock"),
    # The adventure maps' wheel: a chapter picture per chapter (its trail drawn through the stage places of
    # the map's layout), the gate with its door frames, medal counters and lock frames, the stage's icon,
    # medals, lock shatter frames, the player marker and the player's stand-in picture.
    (r"^world_\d+_adventure_\w+$", "world_chapter"),
    # The adventure maps' first-time screens: their buttons, the pages with a heading (the opening screen, the
    # two pages after a first challenge, the popup about buying chapters), the backdrops under the other hints,
    # the hints' texts and their arrows.
    (r"^adventure_map_first_time_experience_screen_\d+_btn_\w+_adventure_\w+$", "button"),
    (r"^popup_playbutton-(static|pressed)_adventure_\w+$", "button"),
    (r"^buy_chapters_first_experience_\w+_btn_(static|pressed)_adventure_world$", "button"),
    (r"^adventure_map_first_time_experience_screen_(0|11|12)_bg_adventure_\w+$", "adventure_tutorial_page"),
    (r"^adventure_map_buy_chapters_first_experience_adventure_world$", "adventure_tutorial_page"),
    (r"^adventure_map_first_time_experience_screen_\d+_bg_adventure_\w+$", "panel"),
    (r"^adventure_map_first_time_experience_screen_\d+_text(_\d)?_adventure_\w+$", "adventure_tutorial_text"),
    (r"^adventure_map_first_time_experience_screen_\d+_arrow_adventure_\w+$", "arrow"),
    (r"^adventure_map_chapter_gate_adventure_world$", "map_gate"),
    (r"^adventure_map_chapter_gate_challenge_count_indicator_(gold|silver|bronze)_adventure_world$", "stage_medal"),
    (r"^adventure_map_chapter_gate_\d+_adventure_world$", "gate_door"),
    (r"^adventure_map_chapter_gate_lock_\d+_adventure_world$", "lock_break"),
    (r"^gem_locked_chapter_icon_adventure_world$", "lock"),
    (r"^adventure_map_lock_shatter_\d+_adventure_world$", "lock_break"),
    (r"^stage_location_icon_(active|locked|selected_active)_adventure_world$", "stage_icon"),
    (r"^stage_medal_(gold|silver|bronze|locked)_adventure_world$", "stage_medal"),
    (r"^stage_player_location_adventure_world$", "player_marker"),
    (r"^stage_friend_location_adventure_world$", "player_marker"),
    (r"^stage_medal_gold_adventure_easter$", "bunny"),
    # The Easter map: the seven bunnies (each in its colour) with their idle frames (coming up out of the grass
    # and going back, the dragon bunny's two wing beats), the counter's plate, the back button and the neon
    # exit sign in its two colours, and the intro, notice and reward popups with their buttons.
    (r"^easter_2015_item_\d(_in_\d|_out_\d|_\d)?_adventure_easter$", "easter_bunny"),
    (r"^easter_screen_bunnies_collected_progress_adventure_easter$", "easter_counter"),
    (r"^(easter_intro_screen_box|easter_screen_box_\w+|easter_popup_(wow|complete)_bg)_adventure_easter$",
     "easter_popup"),
    (r"^(easter_button_back_to_map|easter_sign_(green|purple))_adventure_easter$", "button"),
    (r"^easter_\w+_(static|pressed)(_\w+)?_adventure_easter$", "button"),
    (r"^stage_player_default_pic_adventure_world$", "player_picture"),
    (r"^adventure_map_chapter_complete_adventure_world$", "chapter_complete"),
    # The adventure map's top bar (its counters are written over it) with its "+" and home buttons, and the
    # bottom menu: its button with the caption and arrow, the opened fan and its four buttons.
    (r"^top_bar_adventure_world$", "bar"),
    (r"^adeventure_map_(more|home)_button_static_adventure_world$", "button"),
    (r"^adventure_map_lower_menu_btn(_lobby|_buy|_connect|_info)?_adventure_world$", "button"),
    (r"^adventure_map_lower_menu_menu_string_adventure_world$", "text_strip"),
    (r"^adventure_map_lower_menu_bg_opened_adventure_world$", "panel"),
    (r"^adventure_map_lower_menu_arrow_(up|down)_adventure_world$", "arrow"),
    # The adventure map's friends: the six NPC friends' pictures and the bottom menu's connect button, before
    # and after the login.
    (r"^adeventure_map_npc_avatar\d_adventure_world$", "player_picture"),
    (r"^adventure_map_lower_menu_(btn_connect|fb_connected)_adventure_world$", "button"),
    # The maps' living decorations: animals, monsters, covers and glows on the chapter pictures (numbered
    # frames of a loop show the same figure in a moving pose), the Halloween map's ghost, candles and
    # lightning, the space map's planets, station, astronaut and comets.
    (r"^adventure_map_chapter_\d+_(effect_)?(blinking_eyes_cover|toad(_\d+|_cover)?|flower|butterfly_\d+|"
     r"jumping_fish_\d+|lizard_\d+|waterfall|seal_(body|shadow|tail)|life_boat|ice_pecker|frozen_fish(_reflection)?|"
     r"ripples_\d+|penguin_\d+|popping_penguin(_mask)?|canoe(_shadow)?|llama|well_cover|front_cover|shadow|"
     r"trees_glow|mashrooms_glow|drop_\d+|sheep_\d+|pumpkin(_\d+|_mask)|flying_dragon_\d+|sea_monster|ship_\d+)"
     r"_adventure_world$", "map_decoration"),
    (r"^adventure_effects_chapter_2_parrot_\d+_adventure_world$", "map_decoration"),
    (r"^adventure_map_(shark_fin|pirate_ship)_\d+_adventure_world$", "map_decoration"),
    (r"^(prehistoric_\w+|world_trail_\w+_\d+)_adventure_world$", "map_decoration"),
    (r"^(ghost_hover|candles|candle_glow_(small|big)|lightning_glow)_adventure_halloween$", "map_decoration"),
    (r"^adventure_space_(cable|astronaut|planet\d|station|commet\d)_adventure_space$", "map_decoration"),
    # The machine's download in a challenge window on the map (its box, track and fill), and the coin icon and
    # glint of a challenge skipped with gems.
    (r"^adeventure_map_download_bar_box_adventure_world$", "panel"),
    (r"^adeventure_map_download_bar_bg_adventure_world$", "bar"),
    (r"^adeventure_map_download_bar_fg_adventure_world$", "progress"),
    (r"^buy_challenge_coin_icon_adventure_world$", "coin"),
    (r"^coin_twinkle_adventure_world$", "star"),
    # The gate's popup on the adventure map (its board, the three medals with their tick, its buttons), the
    # stage-complete tooltip with its close button, and the special chapter's gem-lock popup.
    (r"^gate_popup_gate-popup_adventure_world$", "panel"),
    (r"^gate_popup_gate-medal-(bronze|silver|gold)_adventure_world$", "stage_medal"),
    (r"^gate_popup_gate-medal-glowing-v_adventure_world$", "glow"),
    (r"^gate_popup_(button-x|button-ok|keep_spinning|complete_chapter)[-_](static|pressed)_adventure_world$", "button"),
    (r"^bubble-stage-clear-tooltip_adventure_world$", "panel"),
    (r"^button-x-tooltip_(unpressed|pressed)_adventure_world$", "button"),
    (r"^unlock_chapter_by_gems_popup_adventure_world$", "panel"),
    (r"^unlock_chapter_by_gems_btn_(buy|no)_(static|pressed)_adventure_world$", "button"),
    (r"^unlock_chapter_by_gems_gem_icon_adventure_world$", "gem"),
    # The super cards: a card's face shows its album, number and rarity, its back the card pattern; the new
    # card's sparkle frames a glow; the copies count and the new mark are badges, and so is an
    # album's stamp on the album completed popup.
    (r"^supercards_\d+_\w+_(common|rare|epic)_front$", "super_card"),
    (r"^supercards_\d+_\w+_back$", "card_back"),
    (r"^supercards_new_card_anim_\d+$", "glow"),
    (r"^qx_cards_(amount-notification|new-indication)$", "badge"),
    (r"_album_theme$", "badge"),
    (r"^super_cards_album_completed_(bg|win_box)$", "panel"),
    # The pack won on a spin: its glow and rays behind, the pack (the torn-off top and the rest).
    (r"^super_cards_winning_glowing_bg$", "glow"),
    (r"^super_cards_winning_rays$", "rays"),
    (r"^super_cards_winning_pack_top$", "card_back"),
    (r"^super_cards_winning_pack_bottom$", "panel"),
    # The puzzle experience: the three boards (the ten places of their pieces outlined), the pieces (numbered),
    # the dark square under a piece on its reel symbol, the welcome, exit and win popups and the win's lights.
    (r"^puzzle_collection_bg_(vellora|ladybug|texasdrill)$", "puzzle_board"),
    (r"^puzzle_collection_(vellora|ladybug|texasdrill)_item_\d$", "puzzle_piece"),
    (r"^puzzle_collection_reels_black$", "vip_reel_square"),
    (r"^puzzle_pop_up_(on_welcome|on_exit|win)_bg$", "puzzle_popup"),
    (r"^puzzle_pop_up_win_lights_on$", "bulbs"),
    # The super-card book and album pages: their boards, the progress bar with its fill, the covers' count
    # banner and the page plate; the collection lobby fills the window, its help is a board.
    (r"^super_cards_book_progress_bar_bg$", "bar"),
    (r"^qx_cards_my-album-progress-bar-fill$", "progress"),
    (r"^qx_cards_album-progress-banner$", "bar"),
    (r"^super_cards_book_page_indication$", "panel"),
    (r"^collection-lobby_bg$", "background"),
    (r"^collection-lobby_info_screen$", "panel"),
    # The collection zone: its pedestals (a glow under the Valentine trophy), the four trophies (an egg for the
    # egg hunt, a dragon egg for the dragons, stars for the cups and hearts), their name plates, the first
    # visit's text and the help's board.
    (r"^collection_zone_pedestal$", "panel"),
    (r"^collection_zone_pedestal_glow$", "glow"),
    (r"^collection_easter_trophy$", "egg"),
    (r"^collection_dragon_eggs_trophy$", "dragon_egg"),
    (r"^collection_(worldcup|valentine)_trophy$", "star"),
    (r"^collection_\w+_label$", "text_strip"),
    (r"^collection_zone_firsttime_text$", "text_strip"),
    (r"^collection_zone_info_bg$", "collection_zone_info"),
    (r"^(valentine|worldcup)_gallery_bg$", "panel"),
    # The Valentine machine's heart tank (its fill, its glass, the two hearts, the tooltip), its personal-goal
    # popup, and the Valentine collection's ten items with the popups that show them (buttons fall to the
    # button rule).
    (r"^hearts_tank_progress_valentine$", "progress"),
    (r"^hearts_tank_bar_valentine$", "frame"),
    (r"^hearts_tank_heart-(red|brown)_valentine$", "badge"),
    (r"^tool_tip_valentine$", "panel"),
    (r"^personal_goal_win-(hearts_and_coins|heart)_valentine$", "star"),
    (r"^personal_goal_win_win_text_valentine$", "text_strip"),
    (r"^valentine_item(0[1-9]|10)$", "star"),
    (r"^valentine_specific_machine(_gift_added)?-popup$", "panel"),
    # The VIP lounge's collect and buy buttons: the buy buttons' highlight frames are a shine over the button,
    # the shower's coin a coin. The level-250 celebration: its backdrop, the white flash over it, the popup and
    # the camera flashes' star.
    (r"^btn_buy(_gems)?_static_\d+_vip_lounge$", "buy_shine"),
    (r"^vip_lounge_level_250_reached_bg$", "background"),
    (r"^vip_lounge_level_250_reached_white_flash_full_screen$", "flash"),
    (r"^vip_lounge_level_250_reached_popup$", "vip_unlocked_popup"),
    (r"^vip_lounge_level_250_reached_flash$", "glow"),
    # The VIP collection: its thirty items (held, not held, standing in the hall), the dark square under an item
    # on its reel symbol, the machine's side button and the collection's popups.
    (r"^(visualfor)?vipitem\d\d(_locked)?_vip_lounge$", "vip_item"),
    (r"^vip_collection_reels_black_vip_lounge$", "vip_reel_square"),
    (r"^vip_collection_\w+_screen_vip_lounge$", "vip_collection_popup"),
    # The VIP collection hall: its wall, the info screen (a popup board), the bar of the player's counts that
    # slides down over it while an item is offered for gems.
    (r"^vip_collection_bg_vip_lounge$", "background"),
    (r"^vip_collection_info_screen_bg_vip_lounge$", "vip_collection_popup"),
    (r"^generic_ui_vip_header_collection$", "bar"),
    # The hall's completion celebration: the stars and lights behind the win screen, the shine that sweeps the
    # collect button; the snapshot's frame round the hall's picture.
    (r"^vip_collection_celebration_bg_stars_vip_lounge$", "rays"),
    (r"^vip_collection_celebration_bg_lights_vip_lounge$", "glow"),
    (r"^vip_collection_collect_button_shine_\d+_vip_lounge$", "vip_collect_shine"),
    (r"^vip_collection_snapshot_bg_vip_lounge$", "frame"),
    # The hall's item drawer: the shade over its strip's ends, the new and placed marks, the tab's turning arrow;
    # the lounge's settings box.
    (r"^vip_collection_drawer_mask_vip_lounge$", "frame"),
    (r"^vip_collection_(new|owned)_indi_vip_lounge$", "badge"),
    (r"^vip_collection_drawer_itemlist_triangle_vip_lounge$", "arrow"),
    (r"^settingsbox_vip_lounge$", "panel"),
    (r"^slideroff_vip_lounge$", "bar"),
    (r"^slideron_vip_lounge$", "progress"),
    (r"^((facebookconnect|facebooklogout|support)-\d|sound(on|off)|sliderbutton)_vip_lounge$", "button"),
    # The VIP lounge: its machine tiles (cards with the machine's name) and their flash frames, the lock masks
    # over them, its top bar with the lounge's title, level star and the plates of its three counts (the buy
    # buttons are the "+" at their right ends), the light beams over its background and its emblem.
    (r"^themeback_flash_\d+_vip_lounge$", "vip_tile_flash"),
    (r"^themeback_.*_vip_lounge$", "vip_tile"),
    (r"^lockedstage_vip_lounge$", "vip_lock_mask"),
    (r"^gemlockedstage_vip_lounge$", "vip_gem_mask"),
    (r"^top_bar_vip_lounge$", "vip_top_bar"),
    (r"^btn_collect_text_vip_lounge$", "text_strip"),
    (r"^light_beam_vip_lounge$", "light_beam"),
    (r"^vip_lounge_symbol_vip_lounge$", "vip_emblem"),
    # The lounge's ornaments: the rotating mini jackpot's "333" title and banner over their shadow, its coins
    # and wing frames; the rotating Santa. The registration bonus screen: its two boards, the four rewards
    # and their texts (its claim and close buttons are buttons).
    (r"^mini_jackpot_(333_title|banner)_001$", "banner"),
    (r"^mini_jackpot_banner_shadow$", "shade"),
    (r"^mini_jackpot_wing_flap_\d_mini_jackpot$", "glow"),
    (r"^santa-lounge-indication$", "badge"),
    (r"^screen_registration_bonus_bg(_2)?_vip_lounge$", "panel"),
    (r"^screen_registration_bonus_\w+_text_vip_lounge$", "text_strip"),
    (r"^screen_registration_bonus_(coins|offers|collect_bonus|vault)_vip_lounge$", "badge"),
    # The lounge's welcome pages and e-mail screen are boards (their buttons are buttons), the VIP collection
    # introduction a collection popup, the back-to-lobby tooltip a strip with its words.
    (r"^(screen_welcome(_offline|_persistant)?|login_with_email)_bg_vip_lounge$", "panel"),
    (r"^vip_collection_introduction_screen_\d+_vip_lounge$", "vip_collection_popup"),
    (r"^popup_go_back_to_lobby_vip_lounge$", "text_strip"),
    # The video offer's prize wheel: its disc, rim, bulbs, hub and boards, the reveal's fills, the win screen.
    (r"^wheel$", "prize_wheel"),
    (r"^(wheel|win)_bg$", "rays"),
    (r"^(wheel_bg_lights|wheel_lights_[12]|win_lights_[12])$", "bulbs"),
    (r"^wheel_frame$", "wheel_rim"),
    (r"^wheel_text_frame$", "wheel_banner"),
    (r"^wheel_btn(_pressed)?$", "hub"),
    (r"^golden_wheel_fill$", "gold_disc"),
    (r"^(wheel|inside)_filling$", "fill_mask"),
    (r"^inside_(coins|gems|bd)_noframe$", "currency_disc"),
    (r"^win_(coins|gems|bds)$", "currency_pile"),
    (r"^win_frame$", "win_frame"),
    (r"^(win_)?bd$", "black_diamond"),
    # The inbox: its title and the empty list's line are text, the bottom a strip, the download bar of a row a
    # frame with its fill, the picture placeholder and the countdown small panels, the count a red bubble.
    (r"^inbox_(background_upper|empty_indication)$", "text_strip"),
    (r"^inbox_background_bottom$", "bar"),
    (r"^inbox-message-button-bar$", "frame"),
    (r"^inbox-message-button-fill$", "progress"),
    (r"^inbox-message-(coupon|timer)$", "panel"),
    (r"^count_bg$", "badge"),
    # The gem store: a cell is a see-through area to tap over its offer; the offer's icon is a gem.
    (r"^gemstore_btntab_placeholder$", "frame"),
    (r"^gems_button-gem$", "gem"),
    # The scratch-off card: the counter it lies on, its covers and boxes are panels, the auto coin a button.
    (r"^scratch_off_card_(counter_with_katie|win_box)$", "panel"),
    (r"^scratch_off_card_scratching_coin_auto$", "button"),
    # The squares' silver covers and the frames of a square's reveal (variant 1 to 3, frame 0 to 35, the cover
    # wiped away frame by frame); the jackpot symbol a diamond, the award card's free card a card.
    (r"^scratch_off_card_(award_)?scratching_layer$", "scratch_cover"),
    (r"^scratch_off_card_anim\d_\d+$", "scratch_reveal"),
    (r"^scratch_off_card_symbol_jackpot_diamond$", "gem"),
    (r"^scratch_off_card_award_symbol_card$", "card_back"),
    (r"^scratch_off_card_win_(congratulations|you_won)$", "text_strip"),
    # Its flow's counters, panels and stamp card are panels, its buttons buttons, the stamp's marks check boxes.
    (r"^scratch_off_card_(counter_bg_0\d|award_win_bg|award_scratcher_stamp_bg)$", "panel"),
    (r"^scratch_off_card_button_(x|im_feeling_lucky|scratch_for|scratch_again|claim_my_gift|scratch)"
     r"(_static|_pressed)?$", "button"),
    (r"^scratch_off_card_award_scratcher_stamp_checkbox_mark$", "check_box"),
    (r"^scratch_off_card_(scratching_coin_auto|award_scratcher_stamp)_tooltip$", "text_strip"),
    # The claw crane: the cupcakes are round cakes, the golden one a star, the glass a ring; the machine's
    # frame lies over the pile.
    (r"^clawcrane-bg$", "background"),
    (r"^machinebg$", "frame"),
    (r"^cake\d$", "cupcake"),
    (r"^golden-cake$", "star"),
    (r"^vacuum-glass$", "ring"),
    (r"^collect-the-cupcakes$", "title_panel"),
    (r"^clawcrane-go-\d$", "button"),
    (r"^tnt_bonus_ground_bg$", "ground"),
    (r"^tnt_bonus_detonated_mountain_\d$", "damage"),
    (r"^tnt_bonus_power_bar_needle$", "arrow"),
    (r"^tnt_bonus_explosion$", "glow"),
    (r"^tnt_bonus_gold_nugget_", "coin"),
    (r"^cuttherope-bg$", "background"),
    # The Kronos fire game: the fireball's frames are flames, a breaking plate's frames a burst.
    (r"^kronos_fire_(fire_start|idle)_\d+$", "glow"),
    (r"^kronos_fire_(bronze|silver)_plate_breaking_\d+$", "shine"),
    (r"^kronos_fire_(bronze|silver)_plate_", "bar"),
    (r"^kronos_fire_bg_", "background"),
    (r"^kronos_fire_(scorebox|splash)_", "panel"),
    # The coin flow's see-through glasses and tube, its bell and glass badges, its panels and go button.
    (r"^coinflow_bonusBackground$", "background"),
    (r"^coinflow_(lbl(Win|Time)Background|intro)$", "panel"),
    (r"^coinflow_go(-pressed)?$", "button"),
    (r"^(glass-\d|coinTube)$", "frame"),
    (r"^(coinRainBell|coinflow_x\d)$", "badge"),
    # The pirates' cannon: its sea, the close-up's scope (a rim the sea shows through), the intro and its button.
    (r"^bonusbackground_pirateslegends$", "background"),
    (r"^pirate_vision_pirateslegends$", "frame"),
    (r"^intro-box_pirateslegends$", "panel"),
    (r"^intro-go(-1)?_pirateslegends$", "button"),
    # The Egyptian match: its OK button and popup (the machine's tag follows every name).
    (r"^egypt_match_ok", "button"),
    (r"^egypt_match_popup", "panel"),
    # The dragon hunt's go button, popup and ring.
    (r"^go-(released|pressed)_dragon$", "button"),
    (r"^popup-box_dragon$", "panel"),
    (r"^ring_dragon$", "ring"),
    # The bubbles cannon's bubbles in their own colours; its limit line is a thin bar, its titles strips.
    (r"^bubble_match_b_(blue|green|purple|red|yellow|bomb)$", "bubble"),
    (r"^bubble_match_timer$", "ring"),
    (r"^bubble_match_diamond$", "gem"),
    (r"^bubble_match_limit_indication$", "bar"),
    (r"^bubbles_cannon_title_", "text_strip"),
    (r"^bubble_cannon_info_layer$", "panel"),
    (r"^letter_[a-z]_scrabble$", "letter_tile"),
    # The snail race: its boards and bars, boxes to pick up, and the power-ups' overlays, through which the
    # snail shows.
    (r"^bg_snailracemain$", "background"),
    (r"^(box\d|item-box)_snailracemain$", "panel"),
    (r"^(bar\d|end)_snailracemain$", "bar"),
    (r"^\d_rank_snailracemain$", "badge"),
    (r"^mystery-box_snailracemain$", "gift_box"),
    (r"^(smoke|lightning|snail_electricity|snail_black)_\d_snailrace$|^snails-frozen_snailracemain$", "glow"),
    (r"^hand1?_snailracemain$", "hand"),
    (r"^\d_(blue|gray|red|yellow|green)snail$|^snails-\w+-s_snailracemain$", "snail"),
    (r"^snails-\w+-box_snailracemain$", "button"),
    (r"^lady-bugs\d_snailracemain$", "ladybug"),
    (r"^(tile_|pawn_|bat_fly_|dice\d|roll_symbol)", "board_piece"),
    (r"^(bunny_|carrot_|basket_|muffin_)", "board_piece"),
    (r"shadow_easter_egg", "egg_shadow"),
    (r"easter_egg_indicator", "ring"),
    (r"easter_egg_\d+", "egg"),
    # The hunts' hidden items that hop onto the screens: the Halloween pumpkins as eggs, the World Cup balls as
    # labelled stand-ins.
    (r"^halloween_pumpkin_\d+$", "egg"),
    (r"^world_cup_ball_\d+$", "generic"),
    # The bubbles game's bubbles: clear rings, the icons of specials drawn over them.
    (r"^bubble(big|medium)?-\d$", "ring"),
    # The money count's panel and boxes carry the counts the game writes into them.
    (r"^priorcounts(bg|-numbers-bg)$", "panel"),
    # The favourites popup of a machine (the lobby's and the VIP lounge's): its board, the add and remove
    # captions, the star button (00 the empty star, 01 the filled one) and its close and OK buttons.
    (r"^qx_lobby_favorites(_vip_lounge)?$", "panel"),
    (r"^favorite_(add|remove)_label(_vip_lounge)?$", "text_strip"),
    (r"^favorite_star_btn_0[01](_vip_lounge)?$", "favorite_star"),
    (r"^favorite_(x|ok)_btn_0[01](_vip_lounge)?$", "button"),
    # The hot machine's mark: on its lobby banner (a badge, a glow inside it) and over the machine's win bar
    # (two flame frames).
    (r"^hot_machine_theme_hot_lobby$", "badge"),
    (r"^hot_machine_theme_hot_lobby2$|^hot_machine_winbar_flame0[12]$", "glow"),
    # The world map's pictures of the themed bonus games a challenge card shows.
    (r"^themedbonusicon_[a-z]+_adventure_world$", "bonus_icon"),
    # The leprechaun surprise: the rainbow it crosses the reels on, its six frames (1 to 3 the run), the diamond
    # it leaves on a symbol for a tap and the first-time guidance's words.
    (r"^rainbow$", "rainbow"),
    (r"^lep_[1-6]$", "leprechaun"),
    (r"^diamonds_surprise_diamond$", "gem"),
    (r"^first-leprechaun-text$", "text_strip"),
    # The machine's jackpot tooltip over the bet: a bubble with its words, its point down to the bet.
    (r"^jackpottooltip$", "tooltip"),
    (r"shine|_trace_", "shine"),
    (r"glow", "glow"),
    (r"^jello_anim_\d+_|^drop_reel_sweet$", "glow"),
    # The royal jackpot's flash plays over a revealed symbol and stays on it: a glow, so the symbol shows.
    (r"^royal_jackpot_bonus_game_jackpot_anim_\d+$", "glow"),
    (r"shadow_overlay", "shade"),
    (r"_mask", "mask"),
    (r"_badge$", "badge"),
    (r"^themeback_", "banner"),
    (r"^qx_lobby_theme_|banner_download_in_progress_(small|tall)|no_banner|rainbow_jackpot_lobby_icon", "banner"),
    (r"^qx_lobby_frame_.*_empty", "panel"),
    (r"^qx_lobby_frame_|machine_frame", "frame"),
    # The Christmas home's ornaments (bar icons and hung pictures), its tour's covers, texts and star, and the
    # close buttons of its popups.
    (r"^(visualfor)?christmashomeornament\d+_christmas_2014$", "star"),
    (r"^cm_fux_screen_04_star_silhouette_christmas_2014$", "star"),
    (r"^cm_fux_screen_\d+_black_cover(_iphone5)?_christmas_2014$", "shade"),
    (r"^cm_fux_screen_\d+_(tap_text(_after)?|tap_anywhere|text)_christmas_2014$", "text_strip"),
    (r"^cm_(ffss|connect_fb)_x_(static|pressed)_christmas_2014$", "button"),
    # The Christmas workshop's overlays lie over its floor and the reels.
    (r"_add_on(_christmas_2014)?$", "frame"),
    # The Christmas home: its night sky, the pile of gifts, the framed photo under its glass, the logo of a
    # snapshot and the snapshot window's close button.
    (r"^cm_bg_christmas_2014$", "background"),
    (r"^cm_gifts_\d+_christmas_2014$", "gift_box"),
    (r"^cm_avatar_frame_christmas_2014$", "frame"),
    (r"^cm_avatar_user_photo_christmas_2014$", "player_picture"),
    (r"^cm_avatar_glass_fg_christmas_2014$", "glow"),
    (r"^cm_screencapture_logo_christmas_2014$", "badge"),
    (r"^cm_screencapture_x_(static|pressed)_christmas_2014$", "button"),
    # The tesla coil's tank is glass: its charge bars show through it.
    (r"^tank_bar_tesla_coil$", "frame"),
    (r"^trail_ui_bg(_|$)", "frame"),
    # The redemption game's lights: a badge when off, a glow when lit, so the running light shows.
    (r"^light_01_(arcade|lady_claus)$", "badge"),
    (r"^light_02_(arcade|lady_claus)$", "glow"),
    (r"^(lobby_bg|thememainbg|bg_init|bonusboxselectbg|bg_vip_lounge)$", "background"),
    (r"^bg_init_logo$", "logo"),
    (r"^(mega-win|bigwin)", "win_title"),
    (r"^(closed|open)(.*bonusbox)?$", "gift_box"),
    (r"^all_in_one_gift_", "gift_box"),
    (r"^gift_in_store_(vip_)?collect_", "gift_box"),
    (r"^gift_in_store_ribbon$", "text_strip"),
    (r"bonusicon$|icon$|_icon$", "bonus_icon"),
    (r"bonustext$|_title$|_text_(big|small)$|^text\d|_admin_banner$", "text_strip"),
    (r"^levelup_popup_(bonus|maxbet|reward)$", "text_strip"),
    # The locked machine's popup names what unlocks it (the game writes the level or the balance into it) and
    # the new player's machine screen is a veil with a light over the place to tap.
    (r"^unlock-machine-(level|balance)-popup$", "unlock_popup"),
    # The lobby's video offer that plays over the connect button: the atlas page of its skeleton.
    (r"^rewarded_video_ads_spine$", "video_offer"),
    (r"^first_experience_new_screen_1_bg$", "first_run_veil"),
    # The hourly wheel: a ring around it, one dark wedge per step, a white flash over its button's plate.
    (r"^hourly_collect_wheel_frame", "ring"),
    (r"^hourly_collect_dark_step", "wheel_step"),
    (r"^hourly_collect_glow", "glow"),
    (r"^hourly_collect_button_white$", "flash"),
    (r"^hourly_collect_(background_for_button|remaining)", "panel"),
    (r"hourly_collect_(wheel|dark)", "wheel"),
    (r"^wheel_spin_of_fortune$", "wheel"),
    (r"^wheel_frame_spin_of_fortune$", "frame"),
    # The bonus wheel's three wheels carry the values the game reads off them; its top is the pointer.
    (r"^wheel_0[123]$", "bonus_wheel"),
    (r"^wheeltop$", "wheel_pointer"),
    (r"^bonuswheelback$", "background"),
    (r"^stop_disable$", "button"),
    # The high-low game's cards, its turn column and its titles.
    (r"^card_(ace|[2-9]|10|jack|queen|king)_(hearts|diamonds|spades|clubs)$", "playing_card"),
    # The VIP suits: a token of each card suit riding the symbols, and the suits' paytable page.
    (r"^vipsuits_(heart|spade|diamond|club)_vip_lounge$", "card_suit"),
    (r"^vipsuits_info_vip_lounge$", "panel"),
    # The suits' prize show: the cube and its frames lie over the rolling labels, so only their rims show.
    # Its backdrop covers the window and the labels outside the cube: opaque but for the cube's window.
    (r"^vipsuits_cube_bg_vip_lounge$", "panel"),
    (r"^vipsuits_bg_vip_lounge$", "show_window"),
    (r"^vipsuits_(cube|cube_gemed)_vip_lounge$", "frame"),
    (r"^vipsuits_ring_vip_lounge$", "bulbs"),
    (r"^vipsuits_lock_(top|right|left|bottom)_vip_lounge$", "lock"),
    # The VIP locked message: its panel (not a lock), the level bar and its fill, the star.
    (r"^locked_message_vip_lounge$", "panel"),
    (r"^level_(status_bar|progress)_vip_lounge$", "bar"),
    (r"^level_star_vip_lounge$", "star"),
    (r"^card_cover$", "card_back"),
    (r"^hilogame_turn_indication_number_\d$", "badge"),
    (r"^hilogame_turn_indication_selected$", "glow"),
    (r"^hilogame_turn_indication_static$", "ring"),
    (r"^holigame_box_win$", "panel"),
    (r"^hilogame_title", "text_strip"),
    # The sack hunt's sky: the grass lies over the whole screen, grass only at its foot; sights are rings.
    (r"^sack_hunt_bonus_grass$", "grass"),
    (r"^sack_hunt_bonus_cloud\d$", "cloud"),
    (r"^sack_hunt_bonus_sight", "ring"),
    (r"^sack_hunt_bonus_(coin|gem)_wing_(left|right)$", "wing"),
    # A lock, not a brick ("game_block_N").
    (r"(?<!un)(?<!b)lock", "lock"),
    (r"check_box", "check_box"),
    (r"hand$", "hand"),
    (r"arrow", "arrow"),
    (r"loader$", "loader"),
    (r"no_connection", "alert"),
    (r"_indication$|gift_count", "badge"),
    (r"header_jackpot(_vip)?$", "panel"),
    (r"^bg_|_bg$|^bg|background|popup_bg|_bg_|tooltip_bg|^box\d*$|shelf|^balancetool(_gems|_blackdiamond)?$",
     "panel"),
    (r"^first_experience_new_tooltip_", "panel"),
    # The vault's coin box: a box, not a coin.
    (r"^coinbox-(top|bottom)$", "panel"),
    (r"progressbar|levelpro|_bar_fill$|^bar\d$|_path$", "progress"),
    (r"_bar(_|$)|bar_bg|header_bg|bottombg|message_strip|top_bar|_download_bar$", "bar"),
    (r"badge|^vip$|indicator", "badge"),
    (r"btn|button|^bt|_bt_|^fb_|^themebt|themefb|themesetting|-static$|-pressed$|_static$|_pressed$|back_all|back_home|_plus_\d|"
     r"_minus_\d|plus_sign|collections", "button"),
    (r"events_in_machine_event_icon", "star"),
    # The conversion offer calls its black-diamond icon "Diamond".
    (r"black_?diamond|^diamond$", "black_diamond"),
    (r"gem", "gem"),
    (r"coin", "coin"),
]

# Button labels the name does not spell out; "" for buttons whose label the game writes over them, and
# "+", "-", "i", "x", "menu", "gear", "mail", "home", "play", "play2" for buttons drawn with a sign.
BUTTON_LABELS = {
    "favorite_x_btn": "x", "favorite_ok_btn": "OK",
    "adventure_map_spaceship_gem_button": "UNLOCK",
    # The adventure challenge card's buttons (the skip price is written over SKIP by the game).
    "stage_popup_play": "PLAY",
    "stage_popup_resume": "RESUME",
    "stage_popup_skip": "SKIP       \u25c6", "popup_closebutton": "x", "bt_x": "x",
    "easter_button_back_to_map": "< MAP", "easter_sign": "EXIT", "easter_intro_screen_ok": "OK",
    "easter_intro_screen_x": "x", "easter_screen_ok": "OK", "easter_screen_x": "x", "easter_popup_wow_btn_ok": "COLLECT",
    "easter_popup_complete_btn_ok": "OK", "easter_popup_complete_btn_x": "x",
    "dragon_eggs_back_btn": "< BACK", "dragon_eggs_info_btn": "i", "dragon_eggs_info_btn_play": "PLAY",
    "dragon_eggs_complete_btn_collect": "COLLECT", "btn_blank": "",
    "adventure_map_go_challenge_go": "GO!",
    # The adventure maps' first-time screens and the popup about buying chapters.
    "adventure_map_first_time_experience_screen_0_btn_skip": "SKIP",
    "adventure_map_first_time_experience_screen_0_btn_continue": "CONTINUE",
    "adventure_map_first_time_experience_screen_1_btn_skip": "SKIP",
    "adventure_map_first_time_experience_screen_5_btn_continue": "CONTINUE",
    "adventure_map_first_time_experience_screen_11_btn_continue": "CONTINUE",
    "adventure_map_first_time_experience_screen_12_btn_continue": "CONTINUE",
    "popup_playbutton": "PLAY", "buy_chapters_first_experience_gotit_btn": "GOT IT",
    "buy_chapters_first_experience_close_btn": "x",
    "generic_ui_btn_spin_03": "STOP", "generic_ui_btn_spin_04": "STOP",
    "generic_ui_btn_maxbet": "MAX BET", "generic_ui_btn_gamble": "GAMBLE",
    "generic_ui_btn_menu": "menu", "generic_ui_bt_info": "i", "generic_ui_plus": "+", "generic_ui_minus": "-",
    "generic_ui_btn_more": "+", "generic_ui_btn_more_currency": "+", "generic_ui_btn_gems": "+",
    "generic_ui_lobby_btn_more_black_diamond": "+", "all_in_one_plus_sign": "+",
    "generic_ui_btn_quick_spin": "play", "generic_ui_btn_turbo_spin": "play2", "generic_ui_btn_quick-turbo-bg": "",
    "generic_ui_header_jackpot_btn": "", "themesetting": "gear", "inbox-btn-lobby": "mail",
    "themefb": "", "themebtbottombuy": "", "fb_connected": "", "hourly_collect_button": "COLLECT",
    "btn_home_vip_lounge": "home", "btn_settings_vip_lounge": "gear", "btn_fb_connected_vip_lounge": "CONNECTED",
    "btn_fb_connect_vip_lounge": "CONNECT", "btn_vip_service_vip_lounge": "VIP HELP",
    "btn_hall_back_vip_lounge": "< LOUNGE", "vip_collection_drawer_itemlist_button_vip_lounge": "",
    # The lounge's settings panel writes its own captions over its buttons.
    "facebookconnect-0_vip_lounge": "", "facebookconnect-1_vip_lounge": "", "facebooklogout-0_vip_lounge": "",
    "facebooklogout-1_vip_lounge": "", "support-1_vip_lounge": "", "support-2_vip_lounge": "",
    "on-button_vip_lounge": "", "off-button_vip_lounge": "", "slideroff_vip_lounge": "", "slideron_vip_lounge": "",
    "sliderbutton_vip_lounge": "", "soundoff_vip_lounge": "-", "soundon_vip_lounge": "+",
    "settingsclosebutton-1_vip_lounge": "x", "settingsclosebutton-2_vip_lounge": "x", "btn_buy_vip_lounge": "+", "btn_buy_gems_vip_lounge": "+",
    "btn_buy_black_diamond_vip_lounge": "+", "bt_exit": "x", "levelup_popup_x_button": "x", "unlocked_theme_button_x": "x",
    "fb_totalbonus": "OK", "fb_opnemysterybox": "OPEN", "btbuycoins": "BUY COINS", "qx_lobby_back_all": "< ALL",
    "qx_lobby_back_home": "< HOME", "auto spin button": "AUTO", "quick spin button": "QUICK",
    "collection_zone_btn_collections": "album", "tap_to_play": "TAP TO PLAY", "stopbonus": "STOP",
    "bt_start": "START", "gemstore_btn_price": "", "vipgemstore_btn_price": "",
    "bt_deal": "", "bt_draw": "", "bt_takewin": "", "bt_paytable": "", "bt_double": "DOUBLE", "bt_betminus": "-",
    "bt_betplus": "+",
    "btn_spin_nor": "SPIN", "btn_spin_sel": "SPIN", "btn_stop_nor": "STOP", "btn_stop_sel": "STOP",
    "stop_disable": "STOP", "hilogame_btn_high": "HIGHER", "hilogame_btn_low": "LOWER",
    "sack_hunt_bonus_btn_go": "GO", "btn_play_now": "PLAY NOW",
    "vipsuits_special_spin_button": "SPIN", "btn_play_vip_lounge": "PLAY", "btn_play_active_vip_lounge": "PLAY",
    "btn_pay_table_vip_lounge": "PAYTABLE", "btn_pay_table_active_vip_lounge": "PAYTABLE",
    "gift_button_x_static_vip_lounge": "x", "gift_button_x_pressed_vip_lounge": "x",
    "btn_keep_spinning_vip_lounge": "KEEP SPINNING", "btn_x_vip_lounge": "x",
    "bonus_intro_btn_go": "GO", "left_button": "LEFT", "right_button": "RIGHT",
    "tnt_bonus_btn_go": "GO", "tnt_bonus_btn_fire": "FIRE",
    "btn_ok_kronos_fire": "OK", "coinflow_go": "GO", "intro-go": "GO",
    "egypt_match_ok": "OK", "go-released_dragon": "GO", "go-pressed_dragon": "GO",
    "bubble_cannon_info_layer_button_go": "GO",
    "clawcrane-go": "GO",
    "win_btn_collect": "COLLECT", "christmas_collection_btn_collect": "COLLECT",
    "vip_lounge_level_250_reached_btn_enter": "ENTER",
    "vip_lounge_level_250_reached_btn_x": "x",
    "screen_registration_bonus_btn_claim": "CLAIM", "screen_registration_bonus_btn_x": "x",
    "scratch_off_card_scratching_coin_auto": "AUTO", "scratch_off_card_button_collect": "COLLECT",
    "scratch_off_card_button_x": "x", "scratch_off_card_button_im_feeling_lucky": "I'M FEELING LUCKY",
    "scratch_off_card_button_scratch_for": "SCRATCH FOR", "scratch_off_card_button_scratch_again": "SCRATCH AGAIN",
    "scratch_off_card_button_claim_my_gift": "CLAIM MY GIFT", "scratch_off_card_button_scratch": "SCRATCH",
    "inbox-btn-x": "x", "inbox-message-button": "",
    "super_cards_album_completed_btn_collect": "COLLECT",
    "super_cards_winning_skip_button": "SKIP",
    "super_cards_book_btn_info": "i", "super_cards_book_btn_close": "x", "super_cards_album_btn_close": "x",
    "super_cards_album_btn_back": "BACK", "collection-lobby_cards_btn": "SUPER CARDS",
    "collection-lobby_trophys_btn": "TROPHIES", "collection-lobby_x_btn": "x", "collection_zone_btn_info": "i",
    "collection_btn_back": "BACK", "collection_zone_info_btnok": "OK",
    "valentine_gallery_btn_back": "BACK", "worldcup_gallery_btn_back": "BACK", "worldcup_gallery_btn_play": "PLAY", "qx_cards_bt_x": "x", "super_cards_bt_x": "x",
    "use-powerup--button": "USE POWER-UP", "continue_btn": "CONTINUE", "snails-bule-box": "BLUE",
    "snails-yellow-box": "YELLOW", "snails-green-box": "GREEN", "snails-red-box": "RED",
    "puzzle_pop_up_on_welcome_btn_play": "PLAY", "puzzle_pop_up_on_exit_btn_leave": "LEAVE",
    "puzzle_pop_up_on_exit_btn_stay": "STAY", "puzzle_pop_up_on_exit_btn_collect": "COLLECT",
    "puzzle_collection_btn_close": "x", "puzzle_collection_btn_show": "",
    "vip_side_slider_button": "", "vip_collection_view_my_collection_button": "VIEW MY COLLECTION",
    "vip_collection_snapshot_x_button": "x", "vip_collection_celebrate_button": "CELEBRATE",
    "vip_collection_back_button": "< LOUNGE", "vip_collection_snapshot_button": "SNAPSHOT",
    "vip_collection_info_button": "i", "vip_collection_ok_button": "OK", "vip_collection_gem_unlock_button": "",
    "vip_collection_collect_button": "COLLECT", "vip_collection_snapshot_share_button": "SHARE",
    "vip_collection_snapshot_save_button": "SAVE", "vip_collection_snapshot_save_button_disabled": "SAVED",
    "adeventure_map_more_button": "+", "adeventure_map_home_button": "home", "adventure_map_lower_menu_btn_lobby": "LOBBY",
    "adventure_map_lower_menu_btn_buy": "BUY", "adventure_map_lower_menu_btn_connect": "CONNECT",
    "adventure_map_lower_menu_btn_info": "i", "adventure_map_lower_menu_btn": "",
    "completed_button-go-to-map": "MAP", "failed_button-go-to-map": "MAP", "failed_button-try-again": "TRY AGAIN",
    # The gate popup's buttons (the chapter's price is written beside COMPLETE), the tooltip's and the gem-lock
    # popup's (its price and gem are written over BUY).
    "gate_popup_button-x": "x", "gate_popup_button-ok": "OK", "gate_popup_keep_spinning": "KEEP SPINNING",
    "gate_popup_complete_chapter": "COMPLETE", "button-x-tooltip": "x", "unlock_chapter_by_gems_btn_buy": "",
    "unlock_chapter_by_gems_btn_no": "NO",
    # The grid machines' rules: the match info's buttons and the close buttons.
    "pay_table_button_casino_match": "PAYTABLE", "pay_table_button_christmas_2015_match": "PAYTABLE",
    "play_machine_button_casino_match": "PLAY", "play_machine_button_christmas_2015_match": "PLAY",
    "btn_x_0": "x", "btn_close_gears_of_fortune": "x",
    # The locked machine's popup: its close button, and its unlock button (the game writes the gem price on the
    # plate at its right end).
    "unlock_machine_x": "x", "btn_unlock_machine_with_gems": "UNLOCK",
}

# The kill switch's forced-update popup: its background is a plain panel (the game writes the server's message
# over its middle) and its one button is blank, the game writing the server's caption on it.
BUTTON_LABELS["killswitch_popup_btn_ok"] = ""

# Words a label leaves out: where the picture is, what state it is in.
LABEL_NOISE = {"generic", "ui", "btn", "bt", "button", "static", "pressed", "on", "off", "vip", "lounge", "unlocked",
               "theme", "tooltip", "levelup", "popup", "first", "experience", "updating", "screen", "new", "qx",
               "lobby"}


def clamp(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def hsv(h, s, v):
    return colorsys.hsv_to_rgb(h % 1.0, clamp(s), clamp(v))


def shade(c, f):
    return tuple(clamp(x * f) for x in c)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def name_hue(key):
    return int(hashlib.md5(key.encode()).hexdigest()[:8], 16) / 0xFFFFFFFF


GOLD = (0.98, 0.78, 0.2)
DARK = (0.1, 0.08, 0.14)
WHITE = (1.0, 1.0, 1.0)
PINK = (0.95, 0.3, 0.7)
GREY = (0.55, 0.55, 0.6)


class Info:
    """What a picture's name says: its base name, state (normal/pressed/disabled/off), VIP look, frame."""

    def __init__(self, path, kind=None):
        self.path = path
        base = os.path.basename(path)[:-4]
        if base.endswith("-hd"):
            base = base[:-3]
        self.base = base.lower()
        self.folder = os.path.dirname(path).lower()
        self.kind = kind or classify(self.base)
        self.vip = "vip" in self.base
        m = re.search(r"[_-](\d+)(_vip)?$", self.base)
        self.frame = int(m.group(1)) if m else 0
        b = self.base
        # On/off pairs show "_on" at rest and "_off" pressed, but for the out-of-coins popup's buy button.
        pressed_end = "_on" if b.startswith("btbuycoins") else "_off"
        favorite = re.match(r"favorite_(x|ok)_btn_0([01])", b)
        if favorite:
            # The favourites popup's buttons: 00 at rest, 01 pressed.
            self.state = "pressed" if favorite.group(2) == "1" else "normal"
        elif re.search(r"pressed|_02(_vip)?$|_04(_vip)?$|-2$", b) or b.endswith(pressed_end):
            self.state = "pressed"
        elif re.search(r"disabled|_00(_vip)?$", b):
            self.state = "disabled"
        else:
            self.state = "normal"
        self.hue = name_hue(re.sub(r"(_vip|_gems|[_-]\d+|_static|_pressed|_on|_off|-static|-pressed)+$", "", b))


def classify(base):
    for pattern, kind in RULES:
        if re.search(pattern, base):
            return kind
    return "generic"


def button_label(info):
    b = info.base
    for key in sorted(BUTTON_LABELS, key=len, reverse=True):
        if b.startswith(key) or re.sub(r"_(static|pressed)", "", b).startswith(key):
            return BUTTON_LABELS[key]
    words = [w for w in re.split(r"[_\-\s]+", re.sub(r"([a-z])([A-Z])", r"\1_\2", os.path.basename(info.path)[:-4]))
             if w]
    words = [w for w in words if w.lower() not in LABEL_NOISE and w.lower() != "hd" and not w.isdigit()]
    return " ".join(words).upper()


def words_of(text):
    text = re.sub(r"([a-z])([A-Z])", r"\1 \2", text)
    return [w for w in re.split(r"[_\-\s]+", text) if w]


# ---- drawing helpers --------------------------------------------------------------------------------------


def rounded(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def vgrad(y0, y1, top, bottom, alpha=1.0):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top, alpha)
    g.add_color_stop_rgba(1, *bottom, alpha)
    return g


def set_rgb(cr, c, a=1.0):
    cr.set_source_rgba(c[0], c[1], c[2], a)


def text(cr, label, cx, cy, maxw, maxh, colour=WHITE, outline=DARK, lines=None):
    """Writes the label centred on (cx, cy) in the largest size that fits; two lines when that is bigger."""
    if not label:
        return
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    options = [[label]]
    parts = label.split(" ")
    if lines != 1 and len(parts) > 1:
        best = min(range(1, len(parts)), key=lambda i: abs(len(" ".join(parts[:i])) - len(" ".join(parts[i:]))))
        options.append([" ".join(parts[:best]), " ".join(parts[best:])])
    best_size, best_lines = 0, options[0]
    for rows in options:
        cr.set_font_size(100)
        widest = max(cr.text_extents(r).x_advance for r in rows)
        size = min(100 * maxw / max(widest, 1), maxh / (len(rows) * 1.15) / 0.75)
        if size > best_size * 1.15:
            best_size, best_lines = size, rows
    cr.set_font_size(best_size)
    ascent = best_size * 0.73
    step = best_size * 1.05
    top = cy - (step * (len(best_lines) - 1) + ascent) / 2 + ascent
    for i, row in enumerate(best_lines):
        ext = cr.text_extents(row)
        x = cx - ext.x_advance / 2
        y = top + i * step
        cr.move_to(x, y)
        cr.text_path(row)
        if outline is not None:
            set_rgb(cr, outline)
            cr.set_line_width(max(1.0, best_size * 0.14))
            cr.set_line_join(cairo.LINE_JOIN_ROUND)
            cr.stroke_preserve()
        set_rgb(cr, colour)
        cr.fill()


def star_path(cr, cx, cy, r_out, r_in, points=5, turn=0.0):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn - math.pi / 2 + i * math.pi / points
        (cr.move_to if i == 0 else cr.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    cr.close_path()


def diamond_path(cr, x, y, w, h):
    cr.move_to(x + w * 0.25, y)
    cr.line_to(x + w * 0.75, y)
    cr.line_to(x + w, y + h * 0.35)
    cr.line_to(x + w * 0.5, y + h)
    cr.line_to(x, y + h * 0.35)
    cr.close_path()


def facets(cr, x, y, w, h, colour, lw):
    cr.move_to(x, y + h * 0.35)
    cr.line_to(x + w, y + h * 0.35)
    cr.move_to(x + w * 0.25, y)
    cr.line_to(x + w * 0.4, y + h * 0.35)
    cr.line_to(x + w * 0.5, y + h)
    cr.line_to(x + w * 0.6, y + h * 0.35)
    cr.line_to(x + w * 0.75, y)
    set_rgb(cr, colour, 0.7)
    cr.set_line_width(lw)
    cr.stroke()


def fit_square(w, h, margin=0.08):
    side = min(w, h) * (1 - 2 * margin)
    return (w - side) / 2, (h - side) / 2, side


# ---- currency and small icons -----------------------------------------------------------------------------


def draw_coin(cr, w, h, info, squeeze=None):
    x, y, s = fit_square(w, h, 0.06)
    if squeeze is None and "hourly_collect_coin" in info.base:
        squeeze = abs(math.cos(info.frame * math.pi / 6)) * 0.8 + 0.2
    cr.save()
    cr.translate(w / 2, h / 2)
    cr.scale(squeeze or 1.0, 1.0)
    cr.arc(0, 0, s / 2, 0, 2 * math.pi)
    set_rgb(cr, (0.75, 0.5, 0.05))
    cr.fill()
    cr.arc(0, 0, s / 2 * 0.86, 0, 2 * math.pi)
    g = cairo.LinearGradient(0, -s / 2, 0, s / 2)
    g.add_color_stop_rgb(0, 1.0, 0.92, 0.45)
    g.add_color_stop_rgb(1, 0.95, 0.65, 0.1)
    cr.set_source(g)
    cr.fill()
    if s >= 14:
        star_path(cr, 0, 0, s * 0.26, s * 0.11)
        set_rgb(cr, (0.8, 0.52, 0.05))
        cr.fill()
    cr.restore()


def draw_gem(cr, w, h, info, colour=PINK, black=False):
    x, y, s = fit_square(w, h, 0.08)
    dh = s * 0.85
    y = (h - dh) / 2
    diamond_path(cr, x, y, s, dh)
    if black:
        cr.set_source(vgrad(y, y + dh, (0.35, 0.35, 0.42), (0.05, 0.05, 0.08)))
    else:
        cr.set_source(vgrad(y, y + dh, mix(colour, WHITE, 0.45), shade(colour, 0.7)))
    cr.fill_preserve()
    set_rgb(cr, (0.85, 0.85, 0.95) if black else shade(colour, 0.45))
    cr.set_line_width(max(1.0, s * 0.05))
    cr.stroke()
    facets(cr, x, y, s, dh, (0.8, 0.8, 0.9) if black else WHITE, max(0.6, s * 0.03))


def draw_black_diamond(cr, w, h, info):
    draw_gem(cr, w, h, info, black=True)


def currency_of(info):
    b = info.base
    if "black_diamond" in b or "blackdiamond" in b:
        return "black_diamond"
    if "gem" in b:
        return "gem"
    return "coin"


def draw_currency(cr, w, h, info, which):
    {"coin": draw_coin, "gem": draw_gem, "black_diamond": draw_black_diamond}[which](cr, w, h, info)


def draw_lock(cr, w, h, info):
    body = PINK if "gem" in info.base else (0.55, 0.3, 0.8) if "vip" in info.base else GOLD
    x, y, s = fit_square(w, h, 0.06)
    bw, bh = s * 0.8, s * 0.55
    bx, by = (w - bw) / 2, y + s - bh
    cr.set_line_width(max(1.0, s * 0.1))
    cr.arc(w / 2, by, bw * 0.3, math.pi, 2 * math.pi)
    set_rgb(cr, (0.7, 0.7, 0.75))
    cr.stroke()
    rounded(cr, bx, by, bw, bh, s * 0.08)
    cr.set_source(vgrad(by, by + bh, mix(body, WHITE, 0.3), shade(body, 0.7)))
    cr.fill_preserve()
    set_rgb(cr, shade(body, 0.45))
    cr.set_line_width(max(1.0, s * 0.04))
    cr.stroke()
    cr.arc(w / 2, by + bh * 0.45, max(1.0, s * 0.08), 0, 2 * math.pi)
    set_rgb(cr, DARK)
    cr.fill()


def draw_check_box(cr, w, h, info):
    x, y, s = fit_square(w, h, 0.08)
    rounded(cr, x, y, s, s, s * 0.2)
    set_rgb(cr, WHITE)
    cr.fill_preserve()
    set_rgb(cr, (0.2, 0.5, 0.2))
    cr.set_line_width(max(1.0, s * 0.08))
    cr.stroke()
    cr.move_to(x + s * 0.2, y + s * 0.5)
    cr.line_to(x + s * 0.42, y + s * 0.75)
    cr.line_to(x + s * 0.82, y + s * 0.25)
    set_rgb(cr, (0.1, 0.65, 0.2))
    cr.set_line_width(max(1.5, s * 0.15))
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.stroke()


def arrow_path(cr, w, h, direction):
    cr.save()
    cr.translate(w / 2, h / 2)
    cr.rotate({"up": 0, "right": math.pi / 2, "down": math.pi, "left": -math.pi / 2}[direction])
    s = min(w, h)
    lw, lh = (w, h) if direction in ("up", "down") else (h, w)
    ax, ay = lw * 0.42, lh * 0.44
    cr.move_to(0, -ay)
    cr.line_to(ax, -ay * 0.05)
    cr.line_to(ax * 0.42, -ay * 0.05)
    cr.line_to(ax * 0.42, ay)
    cr.line_to(-ax * 0.42, ay)
    cr.line_to(-ax * 0.42, -ay * 0.05)
    cr.line_to(-ax, -ay * 0.05)
    cr.close_path()
    cr.restore()
    return s


def draw_arrow(cr, w, h, info):
    b = info.base
    # The dragon hunt's arrow points up, the way it flies before the crossbow turns it.
    up = "boost" in b or b == "arrow_dragon" or b.startswith("adventure_map_lower_menu_arrow_up")
    direction = "left" if "left" in b else "right" if "right" in b else "up" if up else "down"
    if "jackpot_btn_arrow" in b:
        cr.move_to(w * 0.1, h * 0.15)
        cr.line_to(w * 0.9, h * 0.15)
        cr.line_to(w * 0.5, h * 0.9)
        cr.close_path()
        set_rgb(cr, WHITE)
        cr.fill()
        return
    if "collectarrow" in b:
        direction = "down" if info.frame == 0 else "up"
    s = arrow_path(cr, w, h, direction)
    colour = (0.3, 0.9, 0.3) if "boost" in b else GOLD
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.4), shade(colour, 0.75)))
    cr.fill_preserve()
    set_rgb(cr, DARK)
    cr.set_line_width(max(1.0, s * 0.06))
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke()


def draw_shoe(cr, w, h, info):
    """A soccer boot: the World Cup machine's shoe symbol (type 5) and the opponent's kick."""
    s = min(w, h)
    cr.set_line_width(max(1.0, s * 0.05))
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.move_to(w * 0.16, h * 0.18)
    cr.line_to(w * 0.44, h * 0.18)
    cr.line_to(w * 0.5, h * 0.46)
    cr.curve_to(w * 0.7, h * 0.5, w * 0.88, h * 0.56, w * 0.9, h * 0.7)
    cr.line_to(w * 0.9, h * 0.76)
    cr.line_to(w * 0.12, h * 0.76)
    cr.close_path()
    set_rgb(cr, hsv(info.hue, 0.75, 0.85))
    cr.fill_preserve()
    set_rgb(cr, DARK)
    cr.stroke()
    for x in (0.2, 0.4, 0.6, 0.8):
        cr.rectangle(w * (x - 0.04), h * 0.76, w * 0.08, h * 0.08)
    cr.fill()
    set_rgb(cr, WHITE)
    cr.set_line_width(max(1.0, s * 0.03))
    for i in range(3):
        y = h * (0.3 + 0.08 * i)
        cr.move_to(w * 0.24, y)
        cr.line_to(w * 0.42, y)
    cr.stroke()


def draw_hand(cr, w, h, info):
    s = min(w, h)
    skin, line = (1.0, 0.85, 0.7), (0.35, 0.2, 0.1)
    cr.set_line_width(max(1.0, s * 0.05))
    rounded(cr, w * 0.38, h * 0.04, w * 0.2, h * 0.55, w * 0.1)
    rounded(cr, w * 0.2, h * 0.42, w * 0.65, h * 0.52, s * 0.16)
    set_rgb(cr, skin)
    cr.fill_preserve()
    set_rgb(cr, line)
    cr.stroke()
    for i in range(3):
        cr.move_to(w * (0.6 + i * 0.09), h * 0.46)
        cr.line_to(w * (0.6 + i * 0.09), h * 0.62)
    cr.stroke()


def draw_loader(cr, w, h, info):
    s = min(w, h)
    for i in range(8):
        a = i * math.pi / 4
        cr.arc(w / 2 + s * 0.34 * math.cos(a), h / 2 + s * 0.34 * math.sin(a), s * 0.09, 0, 2 * math.pi)
        set_rgb(cr, WHITE, 0.3 + 0.7 * i / 7)
        cr.fill()


def draw_alert(cr, w, h, info):
    x, y, s = fit_square(w, h, 0.06)
    cr.arc(w / 2, h / 2, s / 2, 0, 2 * math.pi)
    set_rgb(cr, (0.9, 0.2, 0.2))
    cr.fill()
    text(cr, "!", w / 2, h / 2, s * 0.5, s * 0.7, WHITE, None)


def draw_ring(cr, w, h, info):
    s = min(w, h)
    cr.arc(w / 2, h / 2, s * 0.42, 0, 2 * math.pi)
    set_rgb(cr, WHITE, 0.9)
    cr.set_line_width(max(1.0, s * 0.1))
    cr.stroke()


def draw_star(cr, w, h, info):
    s = min(w, h)
    turn = info.frame * 2 * math.pi / 29 / 5
    star_path(cr, w / 2, h / 2, s * 0.47, s * 0.2, 5, turn)
    cr.set_source(vgrad(0, h, (1.0, 0.95, 0.5), (0.95, 0.55, 0.1)))
    cr.fill_preserve()
    set_rgb(cr, (0.6, 0.3, 0.0))
    cr.set_line_width(max(1.0, s * 0.04))
    cr.stroke()


def draw_favorite_star(cr, w, h, info):
    """The favourites popup's star: filled gold for a favourite (01), an empty outline otherwise (00)."""
    s = min(w, h)
    star_path(cr, w / 2, h / 2, s * 0.47, s * 0.2, 5)
    if info.base.startswith("favorite_star_btn_01"):
        cr.set_source(vgrad(0, h, (1.0, 0.95, 0.5), (0.95, 0.55, 0.1)))
        cr.fill_preserve()
        set_rgb(cr, (0.6, 0.3, 0.0))
    else:
        set_rgb(cr, DARK, 0.35)
        cr.fill_preserve()
        set_rgb(cr, (0.95, 0.8, 0.3))
    cr.set_line_width(max(1.0, s * 0.05))
    cr.stroke()


def egg_path(cr, w, h):
    cr.save()
    cr.translate(w / 2, h * 0.53)
    cr.scale(w * 0.42, h * 0.45)
    cr.move_to(0, -1)
    cr.curve_to(0.75, -1, 1, 0.1, 1, 0.35)
    cr.curve_to(1, 0.8, 0.55, 1, 0, 1)
    cr.curve_to(-0.55, 1, -1, 0.8, -1, 0.35)
    cr.curve_to(-1, 0.1, -0.75, -1, 0, -1)
    cr.close_path()
    cr.restore()


def draw_egg(cr, w, h, info, shadow=False):
    egg_path(cr, w, h)
    if shadow:
        set_rgb(cr, DARK, 0.5)
        cr.fill()
        return
    base = hsv(info.frame * 0.1 + 0.05, 0.55, 0.95)
    cr.set_source(vgrad(0, h, mix(base, WHITE, 0.4), shade(base, 0.8)))
    cr.fill_preserve()
    cr.save()
    cr.clip()
    band = hsv(info.frame * 0.1 + 0.55, 0.7, 0.85)
    for i in range(2):
        cr.rectangle(0, h * (0.38 + i * 0.22), w, h * 0.08)
    set_rgb(cr, band)
    cr.fill()
    cr.restore()


def draw_egg_shadow(cr, w, h, info):
    draw_egg(cr, w, h, info, shadow=True)


# ---- effects ----------------------------------------------------------------------------------------------


def draw_shine(cr, w, h, info):
    # A bright diagonal band; animation frames move it across.
    shine_band(cr, w, h, (info.frame % 23) / 22 if "bet_shine" in info.base else 0.5)


def draw_buy_shine(cr, w, h, info):
    # The lounge's buy-button highlight: twelve frames that sweep the band across the button.
    frame = int(re.search(r"_static_(\d+)_vip_lounge$", info.base).group(1))
    shine_band(cr, w, h, frame / 11)


def draw_vip_collect_shine(cr, w, h, info):
    # The hall's collect button highlight: thirty-three frames that sweep the band across the button.
    frame = int(re.search(r"_shine_(\d+)_vip_lounge$", info.base).group(1))
    shine_band(cr, w, h, frame / 32)


def shine_band(cr, w, h, t):
    cx = -0.3 * w + t * 1.6 * w
    g = cairo.LinearGradient(cx - w * 0.15, 0, cx + w * 0.15, h * 0.3)
    g.add_color_stop_rgba(0, 1, 1, 1, 0)
    g.add_color_stop_rgba(0.5, 1, 1, 1, 0.85)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    cr.rectangle(0, 0, w, h)
    cr.set_source(g)
    cr.fill()


def draw_glow(cr, w, h, info):
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, max(w, h) / 2)
    g.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.9)
    g.add_color_stop_rgba(1, 1, 0.85, 0.3, 0)
    cr.rectangle(0, 0, w, h)
    cr.set_source(g)
    cr.fill()


def draw_shade(cr, w, h, info):
    g = cairo.LinearGradient(0, 0, w, 0)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.6)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    cr.rectangle(0, 0, w, h)
    cr.set_source(g)
    cr.fill()


def draw_mask(cr, w, h, info):
    # The jackpot header of a bet too low to win it: the header greyed out.
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.3, (0.3, 0.3, 0.33), GREY, max(1.0, s * 0.06), 0.9)
    # The header folded up shows only its lower third below the top bar: the word stands there.
    folded = "header_jackpot" in info.base
    text(cr, "JACKPOT", w / 2, h * 0.82 if folded else h / 2, w * 0.6, h * (0.28 if folded else 0.5), (0.6, 0.6, 0.62),
         None)


# ---- surfaces: backgrounds, panels, bars ------------------------------------------------------------------


def palette(info):
    if info.vip:
        return (0.45, 0.2, 0.6), GOLD
    return hsv(info.hue, 0.55, 0.6), GOLD


def draw_background(cr, w, h, info):
    base, _ = palette(info)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *shade(base, 0.45))
    g.add_color_stop_rgb(0.6, *shade(base, 0.8))
    g.add_color_stop_rgb(1, *shade(base, 0.35))
    cr.rectangle(0, 0, w, h)
    cr.set_source(g)
    cr.fill()
    # Soft light rays from the top centre, so that the screen is not one flat colour.
    cr.save()
    for i in range(9):
        a0 = math.pi * (0.1 + i * 0.09)
        cr.move_to(w / 2, -h * 0.2)
        cr.line_to(w / 2 + math.cos(a0) * w * 2, -h * 0.2 + math.sin(a0) * w * 2)
        cr.line_to(w / 2 + math.cos(a0 + 0.04) * w * 2, -h * 0.2 + math.sin(a0 + 0.04) * w * 2)
        cr.close_path()
    set_rgb(cr, WHITE, 0.05)
    cr.fill()
    cr.restore()


def framed(cr, x, y, w, h, r, base, rim, lw, alpha=1.0):
    rounded(cr, x + lw / 2, y + lw / 2, w - lw, h - lw, r)
    cr.set_source(vgrad(y, y + h, mix(base, WHITE, 0.25), shade(base, 0.55), alpha))
    cr.fill_preserve()
    cr.set_source(vgrad(y, y + h, mix(rim, WHITE, 0.4), shade(rim, 0.6)))
    cr.set_line_width(lw)
    cr.stroke()


def draw_panel(cr, w, h, info):
    base, rim = palette(info)
    if "balancetool" in info.base or "balancebackground" in info.base:
        base = (0.12, 0.1, 0.2)
    s = min(w, h)
    lw = max(1.0, s * 0.035)
    r = s * 0.12
    framed(cr, 0, 0, w, h, r, shade(base, 0.8), rim, lw)
    inset = lw * 2.5
    if w > 60 and h > 60:
        rounded(cr, inset, inset, w - 2 * inset, h - 2 * inset, r * 0.7)
        set_rgb(cr, WHITE, 0.08)
        cr.fill()
    if re.match(r"balancetool(_gems|_blackdiamond)?$", info.base):
        draw_icon_at(cr, h * 0.1, h * 0.1, h * 0.8, h * 0.8, currency_of(info), info)
    if "mysterybox" in info.base:
        text(cr, "?", w / 2, h * 0.45, w * 0.3, h * 0.4, GOLD)
    # The free-spins picker's panels (freespins_*) carry no title: the picker lays its ribbon and count on them.
    if "freespin" in info.base.replace("_", "") and h > 100 and not info.base.startswith("freespins_"):
        text(cr, "FREE SPINS", w / 2, h * 0.16, w * 0.7, h * 0.14, GOLD)


def draw_unlock_popup(cr, w, h, info):
    """The locked machine's popup: its title clear of the close button (at 0.858 w, 0.245 h), the sentence
    round the number the game writes (the level at 0.641 w, 0.538 h; a balance centred at 0.59 h), the unlock
    button lying over its foot."""
    draw_panel(cr, w, h, info)
    text(cr, "MACHINE LOCKED", w * 0.48, h * 0.25, w * 0.56, h * 0.12, GOLD, lines=1)
    if "balance" in info.base:
        text(cr, "REACH A BALANCE OF", w / 2, h * 0.44, w * 0.64, h * 0.08, WHITE, lines=1)
        text(cr, "TO UNLOCK THIS MACHINE", w / 2, h * 0.73, w * 0.64, h * 0.07, WHITE, lines=1)
    else:
        text(cr, "REACH LEVEL", w * 0.4, h * 0.538, w * 0.34, h * 0.09, WHITE, lines=1)
        text(cr, "TO UNLOCK THIS MACHINE", w / 2, h * 0.7, w * 0.64, h * 0.07, WHITE, lines=1)


def draw_video_offer(cr, w, h, info):
    """The video offer's figure: a screen with a play sign over "FREE COINS"."""
    s = min(w, h)
    sw, sh = s * 0.8, s * 0.52
    sx, sy = (w - sw) / 2, h * 0.08
    framed(cr, sx, sy, sw, sh, s * 0.08, (0.15, 0.2, 0.45), GOLD, max(1.0, s * 0.03))
    cx, cy = w / 2, sy + sh / 2
    cr.move_to(cx - s * 0.1, cy - s * 0.13)
    cr.line_to(cx + s * 0.15, cy)
    cr.line_to(cx - s * 0.1, cy + s * 0.13)
    cr.close_path()
    set_rgb(cr, WHITE)
    cr.fill()
    text(cr, "FREE COINS", w / 2, h * 0.8, w * 0.9, h * 0.2, GOLD, lines=1)


def draw_first_run_veil(cr, w, h, info):
    """The new player's machine screen: a dark veil over the window with a light on the spin button, which its
    arrow (0.333 w right of the centre, 0.125 h below it) points down at."""
    cx, cy, r = w * 0.5 + h * 0.55, h * 0.9, h * 0.18
    cr.rectangle(0, 0, w, h)
    cr.arc_negative(cx, cy, r, 0, -2 * math.pi)
    set_rgb(cr, (0, 0, 0), 0.55)
    cr.fill()
    g = cairo.RadialGradient(cx, cy, r * 0.7, cx, cy, r)
    g.add_color_stop_rgba(0, 1, 0.9, 0.5, 0)
    g.add_color_stop_rgba(1, 1, 0.9, 0.5, 0.5)
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill()


LOBBY_TABS = ("popular", "favorites", "recent", "all")


def draw_lobby_frame(cr, w, h, info):
    """The lobby's band: the tab strip at its left (the tabs' touch areas are 0.0667 w wide, 0.12 h high,
    centred at 0.76, 0.59, 0.42 and 0.25 of the height from the foot; the shown tab lit), and a rim round the
    band that stays open at the top, where the upper banners reach past the picture."""
    s = min(w, h)
    lw = max(2.0, s * 0.03)
    _, rim = palette(info)
    tab_w = w * 0.0667
    cr.move_to(tab_w + lw / 2, -lw)
    cr.line_to(tab_w + lw / 2, h - lw / 2)
    cr.line_to(w - lw / 2, h - lw / 2)
    cr.line_to(w - lw / 2, -lw)
    cr.set_source(vgrad(0, h, mix(rim, WHITE, 0.3), shade(rim, 0.6)))
    cr.set_line_width(lw)
    cr.stroke()
    shown = info.base[len("qx_lobby_frame_"):]
    for i, tab in enumerate(LOBBY_TABS):
        cy = h * (1 - (0.76 - 0.17 * i))
        lit = tab == shown
        colour = GOLD if lit else (0.3, 0.28, 0.36)
        framed(cr, lw, cy - h * 0.055, tab_w - lw, h * 0.11, h * 0.03, colour, shade(colour, 0.6), max(1.0, lw * 0.5))
        text(cr, tab.upper(), tab_w / 2 + lw / 2, cy, tab_w * 0.8, h * 0.06, DARK if lit else WHITE,
             None if lit else DARK, lines=1)


def draw_frame(cr, w, h, info):
    if re.match(r"qx_lobby_frame_(popular|favorites|recent|all)$", info.base):
        draw_lobby_frame(cr, w, h, info)
        return
    s = min(w, h)
    lw = max(2.0, s * 0.03)
    _, rim = palette(info)
    # Only the rim: a frame lies over what it frames (the lobby's band of banners).
    rounded(cr, lw / 2, lw / 2, w - lw, h - lw, s * 0.06)
    cr.set_source(vgrad(0, h, mix(rim, WHITE, 0.3), shade(rim, 0.6)))
    cr.set_line_width(lw)
    cr.stroke()


def draw_show_window(cr, w, h, info):
    """A full-window backdrop, dark violet lit from the middle, with a clear rounded window in its centre: the
    square of the cube that lies over it (VIPSuits_bg over the suits' rolling prize labels)."""
    base, rim = palette(info)
    g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, max(w, h) * 0.6)
    g.add_color_stop_rgb(0, *shade(base, 0.7))
    g.add_color_stop_rgb(1, *shade(base, 0.2))
    cr.rectangle(0, 0, w, h)
    cr.set_source(g)
    cr.fill()
    # Soft rays from the middle.
    for i in range(16):
        a = i * math.pi / 8
        cr.move_to(w / 2, h / 2)
        cr.arc(w / 2, h / 2, max(w, h), a, a + math.pi / 20)
        cr.close_path()
        set_rgb(cr, mix(base, WHITE, 0.3), 0.12)
        cr.fill()
    # The window: the cube's inner square (the cube picture is 360 of this picture's 800 in height).
    side = h * 0.425
    cr.set_operator(cairo.OPERATOR_CLEAR)
    rounded(cr, (w - side) / 2, (h - side) / 2, side, side, side * 0.06)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_OVER)


def draw_bar(cr, w, h, info):
    base, rim = palette(info)
    if "gems" in info.base:
        base = mix(base, PINK, 0.4)
    if "message_strip" in info.base or "download_bar" in info.base:
        rounded(cr, 0, 0, w, h, h / 2)
        set_rgb(cr, (0.05, 0.05, 0.1), 0.7)
        cr.fill()
        return
    cr.rectangle(0, 0, w, h)
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *mix(base, WHITE, 0.2))
    g.add_color_stop_rgb(0.5, *shade(base, 0.75))
    g.add_color_stop_rgb(1, *shade(base, 0.45))
    cr.set_source(g)
    cr.fill()
    lw = max(1.0, h * 0.06)
    set_rgb(cr, rim)
    cr.rectangle(0, 0 if "down" in info.base or "bottom" in info.base else h - lw, w, lw)
    cr.fill()


def draw_progress(cr, w, h, info):
    b = info.base
    fill = "fill" in b or "score_progressbar" in b or b in ("bar1", "themelevelpro") or "_path" in b
    colour = {"gem": PINK, "black_diamond": (0.6, 0.6, 0.7), "coin": GOLD}[currency_of(info)] \
        if "_path" in b else (0.25, 0.85, 0.35)
    rounded(cr, 0, 0, w, h, h / 2)
    if fill:
        cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.4), shade(colour, 0.7)))
    else:
        set_rgb(cr, (0.08, 0.06, 0.12), 0.85)
    cr.fill()


# ---- buttons, badges, text --------------------------------------------------------------------------------


def button_colour(info):
    b = info.base
    if "spin" in b and "generic_ui_btn_spin" in b:
        c = (0.95, 0.25, 0.2) if info.frame in (3, 4) else (0.2, 0.75, 0.25)
    elif "maxbet" in b or "buy" in b or "collect" in b:
        c = (0.95, 0.6, 0.1)
    elif "gems" in b:
        c = PINK
    elif "black_diamond" in b:
        c = (0.3, 0.3, 0.38)
    elif "_x_" in b or "exit" in b or "stop" in b:
        c = (0.85, 0.2, 0.2)
    elif "fb" in b:
        c = (0.25, 0.4, 0.8)
    else:
        c = hsv(info.hue, 0.6, 0.85)
    if info.vip:
        c = mix(c, (0.55, 0.25, 0.75), 0.5)
    if info.state == "pressed":
        c = shade(c, 0.65)
    elif info.state == "disabled":
        grey = sum(c) / 3
        c = (grey * 0.7, grey * 0.7, grey * 0.75)
    return c


def sign(cr, kind, w, h, colour=WHITE):
    s = min(w, h)
    cx, cy = w / 2, h / 2
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(max(1.2, s * 0.14))
    set_rgb(cr, colour)
    if kind in ("+", "-"):
        cr.move_to(cx - s * 0.25, cy)
        cr.line_to(cx + s * 0.25, cy)
        if kind == "+":
            cr.move_to(cx, cy - s * 0.25)
            cr.line_to(cx, cy + s * 0.25)
        cr.stroke()
    elif kind == "x":
        for dx in (-1, 1):
            cr.move_to(cx - s * 0.2 * dx, cy - s * 0.2)
            cr.line_to(cx + s * 0.2 * dx, cy + s * 0.2)
        cr.stroke()
    elif kind == "menu":
        cr.set_line_width(max(1.0, s * 0.1))
        for i in (-1, 0, 1):
            cr.move_to(cx - s * 0.25, cy + i * s * 0.2)
            cr.line_to(cx + s * 0.25, cy + i * s * 0.2)
        cr.stroke()
    elif kind == "i":
        text(cr, "i", cx, cy, s * 0.5, s * 0.6, colour, None)
    elif kind in ("play", "play2"):
        n = 1 if kind == "play" else 2
        step = s * 0.24
        x0 = cx - step * n / 2
        for i in range(n):
            cr.move_to(x0 + i * step, cy - s * 0.22)
            cr.line_to(x0 + i * step + step * 1.1, cy)
            cr.line_to(x0 + i * step, cy + s * 0.22)
            cr.close_path()
        cr.fill()
    elif kind == "gear":
        star_path(cr, cx, cy, s * 0.36, s * 0.26, 8)
        cr.fill()
        cr.arc(cx, cy, s * 0.12, 0, 2 * math.pi)
        set_rgb(cr, DARK)
        cr.fill()
    elif kind == "mail":
        cr.set_line_width(max(1.0, s * 0.07))
        cr.rectangle(cx - s * 0.3, cy - s * 0.2, s * 0.6, s * 0.4)
        cr.move_to(cx - s * 0.3, cy - s * 0.2)
        cr.line_to(cx, cy + s * 0.05)
        cr.line_to(cx + s * 0.3, cy - s * 0.2)
        cr.stroke()
    elif kind == "home":
        cr.move_to(cx, cy - s * 0.3)
        cr.line_to(cx + s * 0.3, cy)
        cr.line_to(cx + s * 0.2, cy)
        cr.line_to(cx + s * 0.2, cy + s * 0.28)
        cr.line_to(cx - s * 0.2, cy + s * 0.28)
        cr.line_to(cx - s * 0.2, cy)
        cr.line_to(cx - s * 0.3, cy)
        cr.close_path()
        cr.fill()
    elif kind == "album":
        cr.rectangle(cx - s * 0.25, cy - s * 0.3, s * 0.5, s * 0.6)
        cr.fill()
        star_path(cr, cx, cy, s * 0.18, s * 0.08)
        set_rgb(cr, GOLD)
        cr.fill()


SIGNS = {"+", "-", "x", "menu", "i", "play", "play2", "gear", "mail", "home", "album"}


def draw_button(cr, w, h, info):
    b = info.base
    colour = button_colour(info)
    s = min(w, h)
    round_button = abs(w - h) <= max(2, s * 0.2) and s < 80 or "_plus_" in b or "_minus_" in b
    lw = max(1.0, s * 0.06)
    dy = lw if info.state == "pressed" else 0
    if round_button:
        cr.arc(w / 2, h / 2, s / 2 - lw / 2, 0, 2 * math.pi)
    else:
        rounded(cr, lw / 2, lw / 2, w - lw, h - lw, s * 0.3)
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.35), shade(colour, 0.6)))
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.4))
    cr.set_line_width(lw)
    cr.stroke()
    # A highlight across the top half: the button reads as raised; pressed ones lose it.
    if info.state != "pressed":
        if round_button:
            cr.arc(w / 2, h / 2, s / 2 - lw * 1.5, math.pi * 1.1, math.pi * 1.9)
            cr.close_path()
        else:
            rounded(cr, lw * 2, lw * 1.5, w - lw * 4, h * 0.42, s * 0.2)
        set_rgb(cr, WHITE, 0.25)
        cr.fill()
    if "buybtnanimation" in info.folder or "maxbetanimation" in info.folder:
        cr.save()
        rounded(cr, lw / 2, lw / 2, w - lw, h - lw, s * 0.3)
        cr.clip()
        shine_band(cr, w, h, (info.frame % 12) / 11)
        cr.restore()
    label = button_label(info)
    colour_text = (0.85, 0.85, 0.85) if info.state == "disabled" else WHITE
    cr.save()
    cr.translate(0, dy)
    if label in SIGNS:
        sign(cr, label, w, h, colour_text)
    elif b.startswith("btn_unlock_machine_with_gems"):
        # The price stands at 0.85 of the width: the label and a gem keep left of its plate.
        rounded(cr, w * 0.72, h * 0.2, w * 0.24, h * 0.6, h * 0.2)
        set_rgb(cr, DARK, 0.45)
        cr.fill()
        text(cr, label, w * 0.31, h / 2, w * 0.42, h * 0.5, colour_text, lines=1)
        draw_icon_at(cr, w * 0.56, h * 0.32, h * 0.36, h * 0.36, "gem", info)
    elif label:
        pad = s * 0.35 if round_button else s * 0.25
        text(cr, label, w / 2, h / 2, w - 2 * pad, h * 0.62, colour_text)
    if "vip_collection_drawer_itemlist_button" in b:
        # The hall's drawer tab: the game writes the held count and "/" up to 85 % of its width; the total
        # of the thirty items stands after it.
        text(cr, "30", w * 0.925, h / 2, w * 0.13, h * 0.6, (1.0, 0.84, 0.31), lines=1)
    cr.restore()


def draw_badge(cr, w, h, info):
    b = info.base
    if "bet_with" in b:
        base = PINK if "gem" in b else (0.25, 0.25, 0.32)
        rounded(cr, 0, 0, w, h, h / 2)
        set_rgb(cr, base)
        cr.fill()
        draw_icon_at(cr, h * 0.1, h * 0.1, h * 0.8, h * 0.8, currency_of(info), info)
        text(cr, "BET", w * 0.6, h / 2, w * 0.5, h * 0.6)
        return
    if "indicator" in b and "all_in_one" in b:
        draw_currency(cr, w, h, info, currency_of(info))
        return
    label = {"new_badge": "NEW", "vip_badge": "VIP", "vip": "VIP", "hourly_collect_boost_badge": "x2",
             "gift_count_bg": "", "count_bg": "", "timer_badge": "", "freespins_vip_indicator": "VIP",
             "neon_jackpot_indicator": "JACKPOT",
             "purchase_bar_freespin_lobby_indication": "FREE SPINS", "purchase_bar_multiplier_lobby_indication": "x2",
             "neon_puzzle_lobby_indication": "PUZZLE", "qx_events_indication": "EVENT", "themeback_adventure_world_new_special_chapter_badge": "NEW",
             "qx_cards_amount-notification": "", "qx_cards_new-indication": "NEW"}
    text_of = label.get(b, " ".join(words_of(b)[:2]).upper())
    turn = re.match(r"hilogame_turn_indication_number_(\d)$", b)
    if turn:
        text_of = turn.group(1)
    colour = (0.9, 0.2, 0.25) if b in ("new_badge", "gift_count_bg", "count_bg") else (0.55, 0.25, 0.75) if "vip" in b \
        else hsv(info.hue, 0.65, 0.85)
    s = min(w, h)
    if b == "new_badge":
        star_path(cr, w / 2, h / 2, s * 0.5, s * 0.38, 12)
    elif abs(w - h) <= s * 0.2:
        cr.arc(w / 2, h / 2, s / 2 * 0.94, 0, 2 * math.pi)
    else:
        rounded(cr, 0, 0, w, h, h / 2)
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.3), shade(colour, 0.65)))
    cr.fill()
    if b == "timer_badge":
        cr.arc(w / 2, h / 2, s * 0.3, 0, 2 * math.pi)
        set_rgb(cr, WHITE)
        cr.set_line_width(max(1.0, s * 0.08))
        cr.stroke()
        cr.move_to(w / 2, h / 2 - s * 0.2)
        cr.line_to(w / 2, h / 2)
        cr.line_to(w / 2 + s * 0.14, h / 2)
        cr.stroke()
        return
    text(cr, text_of, w / 2, h / 2, w * 0.72, h * 0.5)


TEXT_LABELS = {"hilogame_title_select_a_card": "SELECT A CARD",
               "first-leprechaun-text": "TAP THE DIAMONDS TO COLLECT COINS",
               "jackpottooltip": "BET MORE TO WIN THE JACKPOT",
               "favorite_add_label": "ADD TO FAVORITES", "favorite_remove_label": "REMOVE FROM FAVORITES",
               "hilogame_title_will_next_ccard_be_higher_or_lower": "WILL THE NEXT CARD BE HIGHER OR LOWER?",
               "hilogame_title": "HIGH  LOW", "adventure_map_lower_menu_menu_string": "MENU",
               "first_experience_new_screen_1_title": "TAP SPIN TO PLAY",
               "first_experience_new_screen": "WELCOME", "first_experience_updating_screen": "WHAT'S NEW",
               "unlocked_theme_tooltip_text_big": "NEW MACHINE", "unlocked_theme_tooltip_text_small": "UNLOCKED",
               "scratch_off_card_win_congratulations": "CONGRATULATIONS", "scratch_off_card_win_you_won": "YOU WON",
               "inbox_background_upper": "INBOX", "inbox_empty_indication": "YOUR INBOX IS EMPTY",
               "super_cards_album_completed_title": "ALBUM COMPLETED!",
               "collection_easter_label": "EGG HUNT", "collection_worldcup_label": "WORLD CUP",
               "collection_valentine_label": "VALENTINE", "collection_dragon_eggs_label": "DRAGON EGGS",
               "collection_zone_firsttime_text": "TAP A TROPHY TO SEE YOUR COLLECTION",
               "super_cards_winning_title": "YOU WON A CARD PACK!",
               "popup_go_back_to_lobby": "BACK TO THE LOBBY"}


def draw_text_strip(cr, w, h, info):
    for key, label in TEXT_LABELS.items():
        if info.base.startswith(key):
            text(cr, label, w / 2, h / 2, w * 0.95, h * 0.85, GOLD)
            return
    words = [x for x in words_of(os.path.basename(info.path)[:-4]) if x.lower() not in LABEL_NOISE | {"hd", "text"}
             and not x.isdigit() and x.lower() not in ("big", "small", "title", "admin")]
    label = " ".join(words).upper() or "TEXT"
    text(cr, label, w / 2, h / 2, w * 0.95, h * 0.85, GOLD if "levelup" not in info.base else WHITE)


def draw_title_panel(cr, w, h, info):
    """An intro popup: a panel with its call in the upper half (the start button lies over the lower one)."""
    draw_panel(cr, w, h, info)
    words = [x for x in words_of(os.path.basename(info.path)[:-4]) if x.lower() != "hd"]
    text(cr, " ".join(words).upper(), w / 2, h * 0.25, w * 0.85, h * 0.3, GOLD)


# The adventure map's help pages: a heading and one line of help each (the arrows lie at the sides).
ADVENTURE_HELP_PAGES = {
    "01": ("THE ADVENTURE MAP", "Turn the world with your finger to travel from chapter to chapter"),
    "02": ("STAGES", "Tap a stage to see its challenge, then PLAY it in its machine"),
    "03": ("CHALLENGES", "Every stage has a bronze, a silver and a gold challenge: each pays coins and a medal"),
    "04": ("MEDALS", "Medals open the gates of the chapters that follow"),
    "05": ("SKIP WITH GEMS", "Skip a challenge with gems: the more of it is done, the less it costs"),
    "07": ("DRAGON EGGS", "Find the seven dragon eggs of the volcano chapter to wake the dragons"),
}


def draw_adventure_help_page(cr, w, h, info):
    draw_panel(cr, w, h, info)
    heading, line = ADVENTURE_HELP_PAGES.get(re.search(r"info-popup_(\d\d)", info.base).group(1), ("HELP", ""))
    text(cr, heading, w / 2, h * 0.3, w * 0.7, h * 0.18, GOLD, lines=1)
    text(cr, line, w / 2, h * 0.58, w * 0.72, h * 0.28, WHITE)


# The adventure maps' first-time screens: the pages' heading and line, the hints' texts (by screen).
ADVENTURE_TUTORIAL_PAGES = {
    "screen_0_bg": ("WELCOME TO THE ADVENTURE!", "Travel the world, beat the challenges of its stages and win medals"),
    "screen_11_bg": ("CHALLENGE COMPLETE!", "Every challenge you beat brings you closer to the next stage"),
    "screen_12_bg": ("NEW STAGE UNLOCKED", "Keep going: the stages ahead pay more coins and medals"),
    "buy_chapters_first_experience": ("CAN'T WAIT?", "Open the next chapter's gate with gems and play on"),
}
ADVENTURE_TUTORIAL_TEXTS = {
    "screen_1_text": "CONNECT TO PLAY WITH YOUR FRIENDS",
    "screen_3_text": "TAP THE STAGE TO SEE ITS CHALLENGE",
    "screen_5_text_1": "EACH STAGE HAS ITS CHALLENGES",
    "screen_5_text_2": "BEAT THEM TO WIN COINS AND MEDALS",
    "screen_6_text": "PRESS PLAY TO START THE CHALLENGE",
    "screen_7_text": "FOLLOW YOUR CHALLENGE HERE",
    "screen_11_text": "WELL DONE!",
    "screen_12_text": "ON TO THE NEXT STAGE!",
}


def draw_adventure_tutorial_page(cr, w, h, info):
    draw_panel(cr, w, h, info)
    heading, line = next((v for k, v in ADVENTURE_TUTORIAL_PAGES.items() if k in info.base), ("ADVENTURE", ""))
    text(cr, heading, w / 2, h * 0.22, w * 0.8, h * 0.16, GOLD, lines=1)
    text(cr, line, w / 2, h * 0.5, w * 0.8, h * 0.26, WHITE)


def draw_adventure_tutorial_text(cr, w, h, info):
    label = next((v for k, v in ADVENTURE_TUTORIAL_TEXTS.items() if "_" + k + "_" in info.base), "ADVENTURE")
    text(cr, label, w / 2, h / 2, w * 0.95, h * 0.85, GOLD)


def draw_vip_unlocked_popup(cr, w, h, info):
    """The level-250 celebration's popup: the news in its upper part (the enter button lies at its foot)."""
    draw_panel(cr, w, h, info)
    text(cr, "LEVEL 250!", w / 2, h * 0.22, w * 0.8, h * 0.2, GOLD, lines=1)
    text(cr, "THE VIP LOUNGE IS UNLOCKED", w / 2, h * 0.5, w * 0.85, h * 0.25, WHITE)


def draw_collection_zone_info(cr, w, h, info):
    """The trophies room's help: what the room is (its OK button lies over the lower part)."""
    draw_panel(cr, w, h, info)
    text(cr, "TROPHIES", w / 2, h * 0.18, w * 0.6, h * 0.16, GOLD, lines=1)
    text(cr, "EVERY COLLECTION HAS ITS TROPHY", w / 2, h * 0.38, w * 0.82, h * 0.12, WHITE, lines=1)
    text(cr, "TAP A TROPHY TO SEE WHAT YOU HOLD", w / 2, h * 0.52, w * 0.82, h * 0.12, WHITE, lines=1)


def draw_cupcake(cr, w, h, info):
    """A claw crane's cupcake: a round cake coloured by its number."""
    info.frame = int(re.search(r"\d+$", info.base).group())
    draw_egg(cr, w, h, info)


def draw_win_title(cr, w, h, info):
    label = "MEGA WIN" if "mega" in info.base else "BIG WIN"
    s = min(w, h)
    star_path(cr, w / 2, h / 2, s * 0.5, s * 0.32, 16)
    set_rgb(cr, (0.95, 0.5, 0.1), 0.8)
    cr.fill()
    if info.base.endswith("-bd"):
        # The win of a black-diamond machine: its currency on both sides.
        for x in (0.02, 0.82):
            draw_icon_at(cr, w * x, h * 0.62, w * 0.16, w * 0.16, "black_diamond", info)
    text(cr, label, w / 2, h / 2, w * 0.9, h * 0.5, GOLD, (0.4, 0.1, 0.0), lines=1)


def draw_logo(cr, w, h, info):
    rounded(cr, w * 0.05, h * 0.15, w * 0.9, h * 0.7, h * 0.2)
    cr.set_source(vgrad(0, h, (0.5, 0.2, 0.7), (0.2, 0.05, 0.35)))
    cr.fill_preserve()
    set_rgb(cr, GOLD)
    cr.set_line_width(max(1.0, h * 0.03))
    cr.stroke()
    text(cr, "QUORVEX", w / 2, h / 2, w * 0.8, h * 0.45, GOLD, (0.3, 0.1, 0.0), lines=1)


# ---- banners, boxes, bonus icons --------------------------------------------------------------------------


def machine_name(info):
    b = info.base
    if b.startswith("themeback_"):
        raw = os.path.basename(info.path)[:-4].replace("-hd", "")[len("ThemeBack_"):]
        words = [x for x in re.split(r"[_\s]+", raw) if x]
        if words and words[-1].isdigit():
            words = words[:-1]
        return " ".join(words).upper().replace("COMMING", "COMING SOON")
    return {"qx_lobby_theme_vip": "VIP", "qx_lobby_theme_vip-lock": "VIP", "qx_lobby_theme_velloratrail": "VELLORA TRAIL",
            "banner_download_in_progress_small": "DOWNLOADING", "banner_download_in_progress_tall": "DOWNLOADING",
            "unlocked_theme_no_banner": "NEW MACHINE", "unlocked_theme_tooltip_no_banner": "NEW",
            "rainbow_jackpot_lobby_icon_rainbow_jackpot": "RAINBOW JACKPOT"}.get(b, b.upper())


def draw_banner(cr, w, h, info):
    name = machine_name(info)
    hue = name_hue(name)
    downloading = "download" in info.base
    base = (0.35, 0.35, 0.4) if downloading or "comming" in info.base else \
        (0.45, 0.2, 0.6) if "vip" in info.base else hsv(hue, 0.6, 0.75)
    s = min(w, h)
    lw = max(1.0, s * 0.04)
    framed(cr, 0, 0, w, h, s * 0.1, base, GOLD if not downloading else GREY, lw)
    # A big faint initial behind the name, so that banners of one row differ at a glance.
    cr.save()
    rounded(cr, lw, lw, w - 2 * lw, h - 2 * lw, s * 0.08)
    cr.clip()
    for i in range(3):
        cr.arc(w * (0.2 + 0.3 * i), h * (0.3 + 0.2 * ((i + int(hue * 10)) % 2)), s * (0.25 + 0.1 * i), 0, 2 * math.pi)
        set_rgb(cr, WHITE, 0.07)
        cr.fill()
    cr.restore()
    if "lock" in info.base:
        draw_lock(cr, w, h * 0.55, info)
        text(cr, name, w / 2, h * 0.75, w * 0.8, h * 0.25, GOLD)
        return
    if is_lobby_banner(info):
        # The lobby lays its marks over the rest of a banner (the download badge at its top, the lock and a new
        # chapter's ribbon in the middle, the loader and "!" below it): the name stands in the band at its foot.
        band = min(h, w * 190 / 230)
        text(cr, name, w / 2, h - band * 0.1, w * 0.84, band * 0.15, WHITE)
        return
    text(cr, name, w / 2, h / 2, w * 0.84, min(h * 0.5, w * 0.5), WHITE)


def is_lobby_banner(info):
    return info.base.startswith(("themeback_", "qx_lobby_theme_", "banner_download_in_progress"))


def draw_gift_box(cr, w, h, info):
    b = info.base
    opened = b.startswith("open")
    theme = re.sub(r"^(closed|open)|bonusbox$|^all_in_one_gift_", "", b) or "bonus"
    colour = (0.55, 0.25, 0.75) if "vip" in b or "vip" in info.folder else hsv(name_hue(theme), 0.65, 0.85)
    s = min(w, h)
    bw, bh = s * 0.8, s * 0.55
    bx, by = (w - bw) / 2, h - bh - s * 0.06
    lw = max(1.0, s * 0.03)
    if opened:
        g = cairo.RadialGradient(w / 2, by, 0, w / 2, by, s * 0.5)
        g.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.9)
        g.add_color_stop_rgba(1, 1, 0.9, 0.4, 0)
        cr.rectangle(0, 0, w, h)
        cr.set_source(g)
        cr.fill()
    cr.rectangle(bx, by, bw, bh)
    cr.set_source(vgrad(by, by + bh, colour, shade(colour, 0.6)))
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.4))
    cr.set_line_width(lw)
    cr.stroke()
    cr.rectangle(w / 2 - s * 0.07, by, s * 0.14, bh)
    set_rgb(cr, GOLD)
    cr.fill()
    lid_h = s * 0.16
    cr.save()
    if opened:
        cr.translate(bx, by - lid_h)
        cr.rotate(-0.45)
        cr.translate(-bx, -(by - lid_h) - s * 0.12)
    cr.rectangle(bx - s * 0.04, by - lid_h, bw + s * 0.08, lid_h)
    cr.set_source(vgrad(by - lid_h, by, mix(colour, WHITE, 0.3), shade(colour, 0.75)))
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.4))
    cr.stroke()
    cr.rectangle(w / 2 - s * 0.07, by - lid_h, s * 0.14, lid_h)
    set_rgb(cr, GOLD)
    cr.fill()
    if not opened:
        for dx in (-1, 1):
            cr.save()
            cr.translate(w / 2 + dx * s * 0.1, by - lid_h - s * 0.05)
            cr.scale(s * 0.11, s * 0.06)
            cr.arc(0, 0, 1, 0, 2 * math.pi)
            cr.restore()
            set_rgb(cr, GOLD)
            cr.fill()
    cr.restore()
    if b.startswith("all_in_one_gift_"):
        draw_icon_at(cr, w / 2 - s * 0.18, by + bh * 0.15, s * 0.36, s * 0.36, currency_of(info), info)


def draw_icon_at(cr, x, y, w, h, which, info):
    cr.save()
    cr.translate(x, y)
    draw_currency(cr, w, h, info, which)
    cr.restore()


def draw_bonus_icon(cr, w, h, info):
    raw = os.path.basename(info.path)[:-4].replace("-hd", "")
    raw = re.sub(r"^ThemedBonusIcon_(\w+)_adventure_world$", r"\1", raw)
    words = [x for x in words_of(raw) if x.lower() not in ("bonus", "icon", "qx", "lobby", "theme", "main")]
    label = " ".join(words[:2]).upper()
    s = min(w, h)
    colour = hsv(info.hue, 0.6, 0.8)
    cr.arc(w / 2, h / 2, s * 0.46, 0, 2 * math.pi)
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.35), shade(colour, 0.55)))
    cr.fill_preserve()
    set_rgb(cr, GOLD)
    cr.set_line_width(max(1.0, s * 0.05))
    cr.stroke()
    if "download" in info.base:
        cr.save()
        cr.translate(w * 0.2, h * 0.2)
        arrow_path(cr, w * 0.6, h * 0.6, "down")
        set_rgb(cr, WHITE)
        cr.fill()
        cr.restore()
        return
    text(cr, label, w / 2, h / 2, s * 0.7, s * 0.5)


def draw_wheel(cr, w, h, info):
    s = min(w, h)
    r = s * 0.46
    n = 8
    for i in range(n):
        cr.move_to(w / 2, h / 2)
        cr.arc(w / 2, h / 2, r, i * 2 * math.pi / n, (i + 1) * 2 * math.pi / n)
        cr.close_path()
        set_rgb(cr, hsv(i / n, 0.65, 0.95))
        cr.fill()
    cr.arc(w / 2, h / 2, r, 0, 2 * math.pi)
    set_rgb(cr, GOLD)
    cr.set_line_width(max(1.0, s * 0.05))
    cr.stroke()
    cr.arc(w / 2, h / 2, s * 0.1, 0, 2 * math.pi)
    set_rgb(cr, GOLD)
    cr.fill()
    if "dark" in info.base:
        # The wheel still charging: dark, one lit segment more per step.
        for i in range(info.frame, n):
            cr.move_to(w / 2, h / 2)
            cr.arc(w / 2, h / 2, r, i * 2 * math.pi / n, (i + 1) * 2 * math.pi / n)
            cr.close_path()
        set_rgb(cr, (0, 0, 0), 0.6)
        cr.fill()
    if "boosted" in info.base:
        text(cr, "x2", w / 2, h / 2, s * 0.3, s * 0.2, WHITE)


def draw_wheel_step(cr, w, h, info):
    # One step of the hourly wheel, dark: the wedge left of the top half (the game turns it by 36 degrees a
    # step, so that the five steps cover the upper half of the wheel).
    s = min(w, h)
    cr.move_to(w / 2, h / 2)
    cr.arc(w / 2, h / 2, s * 0.46, math.pi, math.pi * 1.2)
    cr.close_path()
    set_rgb(cr, (0.25, 0, 0.3) if "boosted" in info.base else (0, 0, 0), 0.65)
    cr.fill()


def draw_flash(cr, w, h, info):
    s = min(w, h)
    rounded(cr, 0, 0, w, h, s * 0.3)
    set_rgb(cr, WHITE, 0.9)
    cr.fill()


# The bonus wheel's values over one period from 0 degrees, and its segment angle. The pointer is at the top;
# the wheel turns clockwise as its angle grows, so the value it reads at rest angle a (a multiple of the
# segment) is the one printed a degrees anticlockwise from the top: segment j is centred there for
# a = (j + 1) x segment.
BONUS_WHEELS = {
    "wheel_01": (18, [10, 15, 5, 20, 5]),
    "wheel_02": (20, [30, 50, 70, 30, 10, 30, 50, 70, 10]),
    "wheel_03": (30, [250, 300, 600, 200, 250, 300, 400, 200, 250, 300, 400, 200]),
}


def draw_bonus_wheel(cr, w, h, info):
    segment, values = BONUS_WHEELS[info.base]
    s = min(w, h)
    cx, cy, r = w / 2, h / 2, s * 0.49
    # Wheel 1 is the outer ring, wheel 3 the disc in the middle: the game adds them in that order, each over
    # the one before, so the inside of each ring lies under the next wheel.
    inner = {"wheel_01": 0.72, "wheel_02": 0.62, "wheel_03": 0.0}[info.base] * r
    count = int(360 / segment)
    top = min(values)
    for j in range(count):
        value = values[j % len(values)]
        centre = -90.0 - (j + 1) * segment
        a0, a1 = math.radians(centre - segment / 2), math.radians(centre + segment / 2)
        cr.move_to(cx, cy)
        cr.arc(cx, cy, r, a0, a1)
        cr.close_path()
        warm = min(1.0, value / (top * 6.0))
        set_rgb(cr, hsv(0.02 + 0.55 * (1 - warm), 0.7, 0.55 + 0.4 * (j % 2)))
        cr.fill_preserve()
        set_rgb(cr, GOLD)
        cr.set_line_width(max(1.0, s * 0.006))
        cr.stroke()
        cr.save()
        cr.translate(cx, cy)
        cr.rotate(math.radians(centre + 90.0))
        band = r - inner
        at = inner + band * 0.5 if inner else r * 0.74
        arc = 2 * math.pi * at * segment / 360.0
        text(cr, str(value), 0, -at, arc * 0.75, band * 0.45 if inner else r * 0.22, WHITE, lines=1)
        cr.restore()
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    set_rgb(cr, GOLD)
    cr.set_line_width(max(1.0, s * 0.02))
    cr.stroke()


def draw_wheel_pointer(cr, w, h, info):
    s = min(w, h)
    # A rim round the outer wheel and a pointer at the top, over all three rings; clear elsewhere.
    cr.arc(w / 2, h / 2, s * 0.49, 0, 2 * math.pi)
    set_rgb(cr, GOLD)
    cr.set_line_width(max(2.0, s * 0.02))
    cr.stroke()
    cr.move_to(w / 2 - s * 0.035, 0)
    cr.line_to(w / 2 + s * 0.035, 0)
    cr.line_to(w / 2, s * 0.38)
    cr.close_path()
    set_rgb(cr, GOLD, 0.85)
    cr.fill_preserve()
    set_rgb(cr, DARK)
    cr.set_line_width(max(1.0, s * 0.005))
    cr.stroke()


SUIT_SIGNS = {"hearts": ("\u2665", (0.8, 0.1, 0.15)), "diamonds": ("\u2666", (0.8, 0.1, 0.15)),
              "spades": ("\u2660", DARK), "clubs": ("\u2663", DARK)}
RANK_SIGNS = {"ace": "A", "jack": "J", "queen": "Q", "king": "K"}


def draw_playing_card(cr, w, h, info):
    _, rank, suit = info.base.split("_")
    sign, colour = SUIT_SIGNS[suit]
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.08, (0.97, 0.97, 0.95), GREY, max(1.0, s * 0.02))
    label = RANK_SIGNS.get(rank, rank)
    text(cr, label, w * 0.5, h * 0.32, w * 0.6, h * 0.3, colour, None)
    text(cr, sign, w * 0.5, h * 0.68, w * 0.5, h * 0.34, colour, None)


VP_RANKS = {1: "A", 11: "J", 12: "Q", 13: "K"}


def draw_vp_card(cr, w, h, info):
    """A video-poker table card: "<value>_<suit>" of the stage."""
    value, suit = info.base.split("_")[:2]
    sign, colour = SUIT_SIGNS[suit]
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.08, (0.97, 0.97, 0.95), GREY, max(1.0, s * 0.02))
    text(cr, VP_RANKS.get(int(value), value), w * 0.5, h * 0.32, w * 0.6, h * 0.3, colour, None)
    text(cr, sign, w * 0.5, h * 0.68, w * 0.5, h * 0.34, colour, None)


def draw_card_suit(cr, w, h, info):
    """A round white token with the suit's sign (VIPSuits_heart, ...)."""
    suit = info.base.split("_")[1] + "s"
    sign, colour = SUIT_SIGNS[suit]
    s = min(w, h)
    cr.arc(w / 2, h / 2, s * 0.46, 0, 2 * math.pi)
    set_rgb(cr, (0.98, 0.97, 0.94))
    cr.fill_preserve()
    set_rgb(cr, GOLD)
    cr.set_line_width(max(1.0, s * 0.06))
    cr.stroke()
    text(cr, sign, w / 2, h / 2, s * 0.62, s * 0.62, colour, None)


def draw_card_back(cr, w, h, info):
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.08, (0.2, 0.25, 0.6), WHITE, max(1.0, s * 0.03))
    inset = s * 0.12
    rounded(cr, inset, inset, w - 2 * inset, h - 2 * inset, s * 0.05)
    set_rgb(cr, GOLD, 0.8)
    cr.set_line_width(max(1.0, s * 0.02))
    cr.stroke()
    text(cr, "?", w / 2, h / 2, w * 0.4, h * 0.35, GOLD)


SUPER_CARD_RARITY = {"common": (0.3, 0.55, 0.85), "rare": (0.6, 0.3, 0.85), "epic": GOLD}


def draw_super_card(cr, w, h, info):
    """A super card's face: its album on top, its number in the middle, its rarity below, framed in the rarity's
    colour."""
    number, album, rarity = re.match(r"^supercards_(\d+)_(\w+)_(common|rare|epic)_front$", info.base).groups()
    colour = SUPER_CARD_RARITY[rarity]
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.08, mix(colour, WHITE, 0.75), colour, max(2.0, s * 0.05))
    text(cr, album.replace("_", " ").upper(), w / 2, h * 0.16, w * 0.8, h * 0.14, DARK, None)
    cr.arc(w / 2, h * 0.5, s * 0.3, 0, 2 * math.pi)
    cr.set_source(vgrad(h * 0.2, h * 0.8, mix(colour, WHITE, 0.3), shade(colour, 0.7)))
    cr.fill()
    text(cr, number, w / 2, h * 0.5, s * 0.4, s * 0.36)
    text(cr, rarity.upper(), w / 2, h * 0.85, w * 0.7, h * 0.12, shade(colour, 0.6), None)


def draw_grass(cr, w, h, info):
    # Transparent above, a band of grass blades at the foot.
    top = h * 0.8
    cr.rectangle(0, top + h * 0.05, w, h - top)
    cr.set_source(vgrad(top, h, (0.3, 0.65, 0.2), (0.1, 0.35, 0.08)))
    cr.fill()
    blade = max(4.0, h * 0.02)
    x = 0.0
    while x < w:
        cr.move_to(x, top + h * 0.06)
        cr.line_to(x + blade / 2, top + (h * 0.01 if int(x / blade) % 2 else h * 0.03))
        cr.line_to(x + blade, top + h * 0.06)
        x += blade
    set_rgb(cr, (0.3, 0.65, 0.2))
    cr.fill()


def draw_cloud(cr, w, h, info):
    for cx, cy, r in ((0.3, 0.6, 0.28), (0.55, 0.45, 0.36), (0.75, 0.62, 0.24)):
        cr.new_sub_path()
        cr.arc(w * cx, h * cy, min(w, h) * r * 1.2, 0, 2 * math.pi)
    cr.rectangle(w * 0.25, h * 0.6, w * 0.55, h * 0.3)
    set_rgb(cr, WHITE, 0.9)
    cr.fill()


def draw_wing(cr, w, h, info):
    cr.save()
    cr.translate(w / 2, h / 2)
    cr.scale(w * 0.46, h * 0.4)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    set_rgb(cr, (0.95, 0.95, 1.0) if "coin" in info.base else (0.85, 0.6, 1.0))
    cr.fill_preserve()
    set_rgb(cr, GREY)
    cr.set_line_width(max(1.0, min(w, h) * 0.06))
    cr.stroke()


# A snail of the race: a shell of its colour word (grey for the others) on a body along the picture's foot.
SNAIL_COLOURS = {"blue": (0.25, 0.5, 0.95), "bule": (0.25, 0.5, 0.95), "red": (0.9, 0.25, 0.2),
                 "yellow": (0.98, 0.85, 0.2), "green": (0.3, 0.8, 0.35)}


def draw_snail(cr, w, h, info):
    colour = next((c for word, c in SNAIL_COLOURS.items() if word in info.base), GREY)
    cr.save()
    cr.translate(w * 0.5, h * 0.82)
    cr.scale(w * 0.47, h * 0.14)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    set_rgb(cr, (0.85, 0.75, 0.55))
    cr.fill()
    r = min(w * 0.28, h * 0.33)
    cr.arc(w * 0.42, h * 0.7 - r, r, 0, 2 * math.pi)
    set_rgb(cr, colour)
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.55))
    cr.set_line_width(max(1.0, r * 0.12))
    cr.stroke()
    cr.arc(w * 0.42, h * 0.7 - r, r * 0.45, 0, 2 * math.pi)
    cr.stroke()


# A spectator of the race: a red ladybug with a black head and spots.
def draw_ladybug(cr, w, h, info):
    r = min(w, h) * 0.4
    cx, cy = w / 2, h * 0.55
    cr.arc(cx, cy - r * 0.95, r * 0.45, 0, 2 * math.pi)
    set_rgb(cr, DARK)
    cr.fill()
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    set_rgb(cr, (0.9, 0.15, 0.12))
    cr.fill()
    set_rgb(cr, DARK)
    cr.set_line_width(max(1.0, r * 0.08))
    cr.move_to(cx, cy - r)
    cr.line_to(cx, cy + r)
    cr.stroke()
    for dx, dy in ((-0.45, -0.3), (0.45, -0.3), (-0.5, 0.35), (0.5, 0.35)):
        cr.arc(cx + dx * r, cy + dy * r, r * 0.16, 0, 2 * math.pi)
        cr.fill()


def draw_generic(cr, w, h, info):
    base = hsv(info.hue, 0.5, 0.7)
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.15, base, shade(base, 0.6), max(1.0, s * 0.05))
    if s >= 16:
        raw = os.path.basename(info.path)[:-4].replace("-hd", "")
        # The recipe machine's and the pirates' pictures are named by what they show, then the machine.
        raw = re.sub(r"_(sushi_machine|pirateslegends)$", "", raw)
        words = [x for x in words_of(raw) if x.lower() not in LABEL_NOISE and not x.isdigit()]
        # A scratch-off card's symbols are told apart by what they show, the seven included.
        symbol = re.match(r"scratch_off_card_symbol_(\w+)$", raw)
        if symbol:
            words = words_of(symbol.group(1))
        text(cr, " ".join(words[-2:]).upper(), w / 2, h / 2, w * 0.8, h * 0.5)


def draw_letter_tile(cr, w, h, info):
    """A cream word-game tile with its capital letter (the name's letter_<c>)."""
    s = min(w, h)
    framed(cr, s * 0.04, s * 0.04, w - s * 0.08, h - s * 0.08, s * 0.14, (0.96, 0.9, 0.72), (0.62, 0.48, 0.28),
           max(1.0, s * 0.05))
    letter = info.base.split("_")[1].upper()
    text(cr, letter, w / 2, h / 2, w * 0.7, h * 0.7, colour=(0.25, 0.18, 0.1), outline=(0.96, 0.9, 0.72))


def draw_board_piece(cr, w, h, info):
    """A board machine's tile, pawn or die: named without the machine's tag, numbers kept."""
    base = hsv(info.hue, 0.55, 0.75)
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.2, base, shade(base, 0.55), max(1.0, s * 0.05))
    if s >= 16:
        raw = os.path.basename(info.path)[:-4].replace("-hd", "")
        tag = "_" + os.path.basename(info.folder)
        if raw.lower().endswith(tag):
            raw = raw[: -len(tag)]
        text(cr, " ".join(words_of(raw)).upper(), w / 2, h / 2, w * 0.8, h * 0.5)


# ---- reel symbols -----------------------------------------------------------------------------------------


def symbol_tile(cr, w, h, top, bottom, rim):
    s = min(w, h)
    lw = max(1.0, s * 0.03)
    rounded(cr, lw, lw, w - 2 * lw, h - 2 * lw, s * 0.14)
    cr.set_source(vgrad(0, h, top, bottom))
    cr.fill_preserve()
    set_rgb(cr, rim)
    cr.set_line_width(lw)
    cr.stroke()


def fruit(cr, cx, cy, rx, ry, colour, lw):
    cr.save()
    cr.translate(cx, cy)
    cr.scale(rx, ry)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    g = cairo.RadialGradient(cx - rx * 0.35, cy - ry * 0.4, 0, cx, cy, max(rx, ry) * 1.1)
    g.add_color_stop_rgb(0, *mix(colour, WHITE, 0.55))
    g.add_color_stop_rgb(1, *shade(colour, 0.7))
    cr.set_source(g)
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.4))
    cr.set_line_width(lw)
    cr.stroke()


def leaf(cr, x, y, size, angle, lw):
    cr.save()
    cr.translate(x, y)
    cr.rotate(angle)
    cr.move_to(0, 0)
    cr.curve_to(size * 0.3, -size * 0.35, size * 0.8, -size * 0.3, size, 0)
    cr.curve_to(size * 0.7, size * 0.3, size * 0.3, size * 0.3, 0, 0)
    cr.restore()
    set_rgb(cr, (0.25, 0.7, 0.2))
    cr.fill_preserve()
    set_rgb(cr, (0.1, 0.35, 0.1))
    cr.set_line_width(lw)
    cr.stroke()


def bars(cr, w, h, count, lw):
    bh = h * 0.2
    gap = h * 0.05
    total = count * bh + (count - 1) * gap
    y = (h - total) / 2
    for i in range(count):
        rounded(cr, w * 0.14, y, w * 0.72, bh, bh * 0.25)
        set_rgb(cr, (0.08, 0.08, 0.1))
        cr.fill_preserve()
        set_rgb(cr, GOLD)
        cr.set_line_width(lw)
        cr.stroke()
        text(cr, "BAR", w / 2, y + bh / 2, w * 0.5, bh * 0.75, WHITE, None, lines=1)
        y += bh + gap


def draw_symbol(cr, w, h, info):
    kind = info.kind
    s = min(w, h)
    lw = max(1.0, s * 0.025)
    light = ((1.0, 0.98, 0.92), (0.85, 0.8, 0.7), (0.6, 0.5, 0.35))
    if kind == "wild":
        symbol_tile(cr, w, h, (0.55, 0.15, 0.75), (0.25, 0.05, 0.4), GOLD)
        star_path(cr, w / 2, h / 2, s * 0.45, s * 0.3, 12)
        set_rgb(cr, (0.95, 0.45, 0.1), 0.8)
        cr.fill()
        text(cr, "WILD", w / 2, h / 2, w * 0.78, h * 0.35, GOLD, (0.3, 0.05, 0.3), lines=1)
        return
    if kind == "scatter":
        symbol_tile(cr, w, h, (0.15, 0.35, 0.75), (0.05, 0.12, 0.35), (0.6, 0.8, 1.0))
        star_path(cr, w / 2, h * 0.42, s * 0.34, s * 0.15)
        cr.set_source(vgrad(0, h, (1.0, 0.95, 0.5), (0.95, 0.6, 0.1)))
        cr.fill()
        text(cr, "SCATTER", w / 2, h * 0.83, w * 0.8, h * 0.16, WHITE, DARK, lines=1)
        return
    if kind == "bonus_symbol":
        symbol_tile(cr, w, h, (0.2, 0.6, 0.3), (0.05, 0.3, 0.12), GOLD)
        cr.save()
        cr.translate(w * 0.15, h * 0.02)
        draw_gift_box(cr, w * 0.7, h * 0.66, Info("ClosedBonusBox.png"))
        cr.restore()
        text(cr, "BONUS", w / 2, h * 0.8, w * 0.8, h * 0.2, GOLD, DARK, lines=1)
        return
    if kind == "jackpot_symbol":
        symbol_tile(cr, w, h, (0.8, 0.1, 0.15), (0.4, 0.02, 0.05), GOLD)
        for i, (dx, dy) in enumerate(((-0.18, 0.05), (0.18, 0.05), (0, -0.12))):
            draw_coin_at(cr, w / 2 + dx * w, h * 0.4 + dy * h, s * 0.34)
        text(cr, "JACKPOT", w / 2, h * 0.8, w * 0.84, h * 0.18, GOLD, DARK, lines=1)
        return
    if kind == "mystery":
        symbol_tile(cr, w, h, (0.3, 0.3, 0.35), (0.1, 0.1, 0.14), (0.7, 0.7, 0.75))
        text(cr, "?", w / 2, h / 2, w * 0.5, h * 0.65, GOLD, DARK)
        return
    symbol_tile(cr, w, h, *light)
    if kind == "seven":
        text(cr, "7", w / 2, h / 2, w * 0.6, h * 0.75, (0.9, 0.1, 0.1), (0.3, 0.0, 0.0))
    elif kind.startswith("bar"):
        bars(cr, w, h, int(kind[3]), lw)
    elif kind == "bell":
        cr.move_to(w * 0.5, h * 0.16)
        cr.curve_to(w * 0.75, h * 0.16, w * 0.72, h * 0.55, w * 0.84, h * 0.72)
        cr.line_to(w * 0.16, h * 0.72)
        cr.curve_to(w * 0.28, h * 0.55, w * 0.25, h * 0.16, w * 0.5, h * 0.16)
        cr.close_path()
        cr.set_source(vgrad(h * 0.16, h * 0.72, (1.0, 0.9, 0.4), (0.85, 0.55, 0.05)))
        cr.fill_preserve()
        set_rgb(cr, (0.45, 0.3, 0.0))
        cr.set_line_width(lw)
        cr.stroke()
        cr.arc(w * 0.5, h * 0.78, s * 0.07, 0, 2 * math.pi)
        set_rgb(cr, (0.85, 0.55, 0.05))
        cr.fill()
    elif kind == "melon":
        cr.arc(w / 2, h * 0.36, w * 0.38, 0, math.pi)
        cr.close_path()
        set_rgb(cr, (0.2, 0.6, 0.2))
        cr.fill()
        cr.arc(w / 2, h * 0.36, w * 0.32, 0, math.pi)
        cr.close_path()
        set_rgb(cr, (0.95, 0.25, 0.3))
        cr.fill()
        for i in range(5):
            a = math.pi * (0.15 + 0.175 * i)
            cr.arc(w / 2 + math.cos(a) * w * 0.2, h * 0.36 + math.sin(a) * w * 0.18, s * 0.025, 0, 2 * math.pi)
            set_rgb(cr, DARK)
            cr.fill()
    elif kind == "grapes":
        for row, count in enumerate((3, 3, 2, 1)):
            for i in range(count):
                x = w / 2 + (i - (count - 1) / 2) * w * 0.17
                fruit(cr, x, h * (0.35 + row * 0.14), w * 0.1, w * 0.1, (0.5, 0.2, 0.65), lw)
        leaf(cr, w * 0.5, h * 0.24, w * 0.26, -0.6, lw)
    elif kind == "plum":
        fruit(cr, w / 2, h * 0.55, w * 0.3, h * 0.28, (0.45, 0.15, 0.5), lw)
        leaf(cr, w * 0.52, h * 0.28, w * 0.26, -0.5, lw)
    elif kind == "lemon":
        cr.save()
        cr.translate(w / 2, h / 2)
        cr.rotate(-0.35)
        cr.move_to(-w * 0.4, 0)
        cr.curve_to(-w * 0.3, -h * 0.32, w * 0.3, -h * 0.32, w * 0.4, 0)
        cr.curve_to(w * 0.3, h * 0.32, -w * 0.3, h * 0.32, -w * 0.4, 0)
        cr.close_path()
        cr.restore()
        cr.set_source(vgrad(h * 0.2, h * 0.8, (1.0, 0.97, 0.5), (0.9, 0.75, 0.05)))
        cr.fill_preserve()
        set_rgb(cr, (0.5, 0.42, 0.0))
        cr.set_line_width(lw)
        cr.stroke()
    elif kind == "cherries":
        cr.move_to(w * 0.32, h * 0.62)
        cr.curve_to(w * 0.35, h * 0.4, w * 0.5, h * 0.25, w * 0.62, h * 0.18)
        cr.move_to(w * 0.68, h * 0.66)
        cr.curve_to(w * 0.66, h * 0.45, w * 0.64, h * 0.3, w * 0.62, h * 0.18)
        set_rgb(cr, (0.3, 0.5, 0.1))
        cr.set_line_width(max(1.0, s * 0.035))
        cr.stroke()
        leaf(cr, w * 0.62, h * 0.18, w * 0.22, 0.3, lw)
        fruit(cr, w * 0.32, h * 0.68, w * 0.17, w * 0.17, (0.85, 0.05, 0.12), lw)
        fruit(cr, w * 0.68, h * 0.72, w * 0.17, w * 0.17, (0.85, 0.05, 0.12), lw)


def draw_coin_at(cr, cx, cy, side):
    cr.save()
    cr.translate(cx - side / 2, cy - side / 2)
    draw_coin(cr, side, side, None, squeeze=1.0)
    cr.restore()


BUBBLE_COLOURS = {"blue": (0.2, 0.45, 0.95), "green": (0.25, 0.8, 0.3), "purple": (0.6, 0.3, 0.85),
                  "red": (0.9, 0.2, 0.2), "yellow": (0.98, 0.85, 0.2), "bomb": (0.15, 0.15, 0.18)}


def draw_bubble(cr, w, h, info):
    s = min(w, h)
    colour = BUBBLE_COLOURS[info.base.rsplit("_", 1)[-1]]
    cr.arc(w / 2, h / 2, s * 0.46, 0, 2 * math.pi)
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.4), shade(colour, 0.6)))
    cr.fill()
    cr.arc(w * 0.38, h * 0.36, s * 0.1, 0, 2 * math.pi)
    set_rgb(cr, WHITE, 0.8)
    cr.fill()


def draw_ground(cr, w, h, info):
    # A picture as large as the window whose lower part is the ground: the mountain shows above it.
    top = h * 0.85
    cr.rectangle(0, top, w, h - top)
    cr.set_source(vgrad(top, h, (0.55, 0.38, 0.2), (0.3, 0.2, 0.1)))
    cr.fill()


def draw_damage(cr, w, h, info):
    # The mountain's damage over the intact one: transparent, one more crater for each later image.
    count = int(re.search(r"(\d+)$", info.base).group(1)) - 1
    for i in range(count):
        cx = w * (0.3 + 0.12 * i)
        cy = h * (0.28 + 0.08 * (i % 2))
        cr.save()
        cr.translate(cx, cy)
        cr.scale(1.0, 0.6)
        cr.arc(0, 0, h * 0.09, 0, 2 * math.pi)
        cr.restore()
        set_rgb(cr, DARK, 0.75)
        cr.fill()


# ---- the video offer's prize wheel (Feature/Interactive_watch_video_promo) ---------------------------------

WHEEL_SEGMENTS = [(0.55, 0.2, 0.85), (0.9, 0.25, 0.55), (0.2, 0.45, 0.95), (0.95, 0.55, 0.15),
                  (0.15, 0.7, 0.55), (0.85, 0.2, 0.3), (0.35, 0.3, 0.9), (0.1, 0.6, 0.85)]


def video_currency(info):
    b = info.base
    return "black_diamond" if b.endswith("bd") or b.endswith("bds") or "_bd_" in b else \
        "gem" if "gem" in b else "coin"


def currency_icon_at(cr, which, cx, cy, side):
    cr.save()
    cr.translate(cx - side / 2, cy - side / 2)
    if which == "coin":
        draw_coin(cr, side, side, None, squeeze=1.0)
    else:
        draw_gem(cr, side, side, None, black=which == "black_diamond")
    cr.restore()


def bulb(cr, cx, cy, r, lit):
    if lit:
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, r * 2.2)
        g.add_color_stop_rgba(0, 1, 0.95, 0.7, 0.8)
        g.add_color_stop_rgba(1, 1, 0.8, 0.3, 0)
        cr.arc(cx, cy, r * 2.2, 0, 2 * math.pi)
        cr.set_source(g)
        cr.fill()
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    set_rgb(cr, (1.0, 0.98, 0.85) if lit else (0.45, 0.32, 0.12))
    cr.fill_preserve()
    set_rgb(cr, (0.55, 0.38, 0.05))
    cr.set_line_width(max(1.0, r * 0.25))
    cr.stroke()


def draw_prize_wheel(cr, w, h, info):
    # Eight segments, 45 degrees each, centred on nine o'clock and on every 45 degrees clockwise from there:
    # the game writes the prizes on them, entry 0 at nine o'clock.
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.5
    for i, colour in enumerate(WHEEL_SEGMENTS):
        centre = math.pi + i * math.pi / 4
        cr.move_to(cx, cy)
        cr.arc(cx, cy, r, centre - math.pi / 8, centre + math.pi / 8)
        cr.close_path()
        g = cairo.RadialGradient(cx, cy, r * 0.15, cx, cy, r)
        g.add_color_stop_rgb(0, *mix(colour, WHITE, 0.35))
        g.add_color_stop_rgb(1, *shade(colour, 0.7))
        cr.set_source(g)
        cr.fill()
    cr.set_line_width(max(1.0, r * 0.025))
    for i in range(8):
        edge = math.pi + i * math.pi / 4 + math.pi / 8
        cr.move_to(cx + math.cos(edge) * r * 0.2, cy + math.sin(edge) * r * 0.2)
        cr.line_to(cx + math.cos(edge) * r, cy + math.sin(edge) * r)
        set_rgb(cr, GOLD)
        cr.stroke()
        dot = cx + math.cos(edge) * r * 0.93, cy + math.sin(edge) * r * 0.93
        cr.arc(dot[0], dot[1], r * 0.03, 0, 2 * math.pi)
        set_rgb(cr, WHITE)
        cr.fill()
    cr.arc(cx, cy, r * 0.22, 0, 2 * math.pi)
    cr.set_source(vgrad(cy - r * 0.22, cy + r * 0.22, mix(GOLD, WHITE, 0.4), shade(GOLD, 0.6)))
    cr.fill()


def draw_rays(cr, w, h, info):
    # A burst of rays from the middle, fading out towards the edges.
    cx, cy = w / 2, h / 2
    reach = math.hypot(w, h) / 2
    cr.push_group()
    rays = 24
    for i in range(rays):
        a0 = i * 2 * math.pi / rays
        cr.move_to(cx, cy)
        cr.arc(cx, cy, reach, a0, a0 + math.pi / rays)
        cr.close_path()
        set_rgb(cr, (1.0, 0.8, 0.35) if i % 2 == 0 else (0.7, 0.35, 0.95))
        cr.fill()
    cr.pop_group_to_source()
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, min(w, h) / 2)
    g.add_color_stop_rgba(0, 0, 0, 0, 0.85)
    g.add_color_stop_rgba(0.6, 0, 0, 0, 0.45)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    cr.mask(g)


def draw_bulbs(cr, w, h, info):
    # Bulbs round the wheel (or along the win frame). Two pictures blink in turns: the first lights the even
    # bulbs, the second the odd ones; the background ring lights all of them, small.
    b = info.base
    phase = {"1": 0, "2": 1}.get(b[-1], None)
    if b.startswith("win_"):
        # Along the middle of the win frame's border, in order round it, so that neighbours alternate.
        lw = min(w, h) * 0.05
        left, top, right, bottom = lw * 0.5 + lw * 0.5, lw * 2.2 + lw * 0.5, w - lw, h - lw
        across, down = 12, 7
        points = [(left + (right - left) * i / across, top) for i in range(across)]
        points += [(right, top + (bottom - top) * j / down) for j in range(down)]
        points += [(right - (right - left) * i / across, bottom) for i in range(across)]
        points += [(left, bottom - (bottom - top) * j / down) for j in range(down)]
        r = min(w, h) * 0.022
    else:
        count = 16 if phase is not None else 24
        radius = min(w, h) * (0.475 if phase is not None else 0.49)
        points = [(w / 2 + radius * math.cos(i * 2 * math.pi / count), h / 2 + radius * math.sin(i * 2 * math.pi / count))
                  for i in range(count)]
        r = min(w, h) * (0.016 if phase is not None else 0.009)
    for i, (x, y) in enumerate(points):
        if phase is None or i % 2 == phase:
            bulb(cr, x, y, r, True)


def draw_wheel_rim(cr, w, h, info):
    # The wheel's gold rim with the sockets of its sixteen bulbs; clear inside, where the wheel turns.
    cx, cy, s = w / 2, h / 2, min(w, h)
    cr.arc(cx, cy, s * 0.497, 0, 2 * math.pi)
    cr.arc_negative(cx, cy, s * 0.44, 2 * math.pi, 0)
    g = cairo.RadialGradient(cx, cy, s * 0.44, cx, cy, s * 0.5)
    g.add_color_stop_rgb(0, 0.75, 0.5, 0.08)
    g.add_color_stop_rgb(0.5, 1.0, 0.88, 0.45)
    g.add_color_stop_rgb(1, 0.7, 0.45, 0.05)
    cr.set_source(g)
    cr.fill()
    for i in range(16):
        a = i * 2 * math.pi / 16
        bulb(cr, cx + s * 0.475 * math.cos(a), cy + s * 0.475 * math.sin(a), s * 0.016, False)


def draw_wheel_banner(cr, w, h, info):
    # Two boards beside the wheel: what to do on the left, what it brings on the right.
    bw, bh = w * 0.22, h * 0.42
    for x, lines in ((w * 0.01, ("WATCH", "A VIDEO")), (w * 0.99 - bw, ("SPIN", "& WIN!"))):
        y = (h - bh) / 2
        rounded(cr, x, y, bw, bh, bh * 0.12)
        cr.set_source(vgrad(y, y + bh, (0.45, 0.15, 0.7), (0.2, 0.05, 0.35)))
        cr.fill_preserve()
        set_rgb(cr, GOLD)
        cr.set_line_width(max(2.0, bh * 0.03))
        cr.stroke()
        text(cr, lines[0], x + bw / 2, y + bh * 0.32, bw * 0.85, bh * 0.3, GOLD, lines=1)
        text(cr, lines[1], x + bw / 2, y + bh * 0.68, bw * 0.85, bh * 0.3, WHITE, lines=1)


def draw_hub(cr, w, h, info):
    # The wheel's hub, pressed to watch the video: a gold ring round a red button with a play sign.
    pressed = info.state == "pressed"
    cx, cy, s = w / 2, h / 2, min(w, h)
    cr.arc(cx, cy, s * 0.48, 0, 2 * math.pi)
    cr.set_source(vgrad(0, h, mix(GOLD, WHITE, 0.4), shade(GOLD, 0.55)))
    cr.fill()
    red = (0.85, 0.12, 0.2)
    cr.arc(cx, cy, s * 0.38, 0, 2 * math.pi)
    cr.set_source(vgrad(0, h, shade(red, 0.7) if pressed else mix(red, WHITE, 0.3), shade(red, 0.55)))
    cr.fill()
    cr.move_to(cx - s * 0.1, cy - s * 0.2)
    cr.line_to(cx + s * 0.17, cy - s * 0.04)
    cr.line_to(cx - s * 0.1, cy + s * 0.12)
    cr.close_path()
    set_rgb(cr, (0.85, 0.85, 0.85) if pressed else WHITE)
    cr.fill()
    text(cr, "WATCH", cx, cy + s * 0.24, s * 0.5, s * 0.13, WHITE, lines=1)


def draw_gold_disc(cr, w, h, info):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.3, r * 0.05, cx, cy, r)
    g.add_color_stop_rgb(0, 1.0, 0.97, 0.75)
    g.add_color_stop_rgb(0.6, 0.98, 0.78, 0.2)
    g.add_color_stop_rgb(1, 0.7, 0.45, 0.05)
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(g)
    cr.fill()


def draw_fill_mask(cr, w, h, info):
    # The colours the fill shader paints into a picture's shape (the picture keeps only its outline and
    # alpha): molten gold for the wheel, a white-hot glow for the prize's currency.
    cx, cy = w / 2, h / 2
    g = cairo.RadialGradient(cx, cy * 0.8, 0, cx, cy, max(w, h) * 0.7)
    if info.base.startswith("wheel"):
        g.add_color_stop_rgb(0, 1.0, 0.95, 0.6)
        g.add_color_stop_rgb(0.5, 0.98, 0.75, 0.15)
        g.add_color_stop_rgb(1, 0.75, 0.45, 0.05)
    else:
        g.add_color_stop_rgb(0, 1.0, 1.0, 0.95)
        g.add_color_stop_rgb(0.6, 1.0, 0.9, 0.55)
        g.add_color_stop_rgb(1, 1.0, 0.7, 0.25)
    cr.rectangle(0, 0, w, h)
    cr.set_source(g)
    cr.fill()


def draw_currency_disc(cr, w, h, info):
    # The wheel filled with the prize's currency: the icons solid over a faint disc, so that the fill shader,
    # which keeps only the alpha, still shows each of them.
    which = video_currency(info)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2
    base = {"coin": (0.55, 0.35, 0.05), "gem": (0.5, 0.1, 0.4), "black_diamond": (0.1, 0.12, 0.25)}[which]
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *mix(base, WHITE, 0.3), 0.35)
    g.add_color_stop_rgba(1, *shade(base, 0.6), 0.25)
    cr.set_source(g)
    cr.fill_preserve()
    cr.save()
    cr.clip()
    side = r * 0.3
    row = 0
    y = cy - r
    while y < cy + r + side:
        x = cx - r + (side / 2 if row % 2 else 0)
        while x < cx + r + side:
            if math.hypot(x - cx, y - cy) < r - side * 0.35:
                currency_icon_at(cr, which, x, y, side)
            x += side * 1.05
        y += side * 0.9
        row += 1
    cr.restore()


def draw_currency_pile(cr, w, h, info):
    # The win screen's prize: a heap of the currency above the amount, clear elsewhere.
    which = video_currency(info)
    side = min(w, h) * 0.17
    top = h * 0.2
    for level, count in enumerate((3, 4, 5)):
        y = top + level * side * 0.55
        for i in range(count):
            x = w / 2 + (i - (count - 1) / 2) * side * 0.95
            currency_icon_at(cr, which, x, y, side)


def draw_win_frame(cr, w, h, info):
    # The win screen's frame: a gold border, clear inside (the prize's picture lies under it), a dark plate
    # where the game writes the amount, "YOU WON!" on top.
    lw = min(w, h) * 0.05
    rounded(cr, lw, lw * 2.2, w - 2 * lw, h - lw * 3.2, lw * 1.5)
    cr.set_source(vgrad(0, h, mix(GOLD, WHITE, 0.4), shade(GOLD, 0.6)))
    cr.set_line_width(lw)
    cr.stroke()
    plate_h = h * 0.2
    rounded(cr, w * 0.12, h * 0.56 - plate_h / 2, w * 0.76, plate_h, plate_h * 0.3)
    set_rgb(cr, DARK, 0.75)
    cr.fill()
    rw, rh = w * 0.56, h * 0.17
    rounded(cr, (w - rw) / 2, 0, rw, rh, rh * 0.3)
    cr.set_source(vgrad(0, rh, (0.95, 0.25, 0.35), (0.6, 0.05, 0.15)))
    cr.fill_preserve()
    set_rgb(cr, GOLD)
    cr.set_line_width(max(2.0, lw * 0.4))
    cr.stroke()
    text(cr, "YOU WON!", w / 2, rh / 2, rw * 0.85, rh * 0.7, GOLD, lines=1)


# ---- the VIP collection ---------------------------------------------------------------------------------


def vip_item_shape(cr, n, x, y, w, h):
    """The ornament of item n inside the box: a vase, a cup, a bust, a crystal or a globe on its plinth."""
    shape = (n - 1) % 5
    cx = x + w / 2
    plinth = h * 0.16
    cr.rectangle(cx - w * 0.3, y + h - plinth, w * 0.6, plinth)
    top = y + h - plinth
    if shape == 0:  # vase
        cr.move_to(cx - w * 0.12, top)
        cr.curve_to(cx - w * 0.42, top - h * 0.3, cx - w * 0.3, y + h * 0.3, cx - w * 0.1, y + h * 0.12)
        cr.line_to(cx + w * 0.1, y + h * 0.12)
        cr.curve_to(cx + w * 0.3, y + h * 0.3, cx + w * 0.42, top - h * 0.3, cx + w * 0.12, top)
        cr.close_path()
    elif shape == 1:  # cup
        cr.move_to(cx - w * 0.36, y + h * 0.1)
        cr.line_to(cx + w * 0.36, y + h * 0.1)
        cr.curve_to(cx + w * 0.36, y + h * 0.5, cx + w * 0.1, y + h * 0.55, cx + w * 0.06, top - h * 0.12)
        cr.line_to(cx + w * 0.2, top)
        cr.line_to(cx - w * 0.2, top)
        cr.line_to(cx - w * 0.06, top - h * 0.12)
        cr.curve_to(cx - w * 0.1, y + h * 0.55, cx - w * 0.36, y + h * 0.5, cx - w * 0.36, y + h * 0.1)
        cr.close_path()
    elif shape == 2:  # bust
        cr.new_sub_path()
        cr.arc(cx, y + h * 0.3, w * 0.18, 0, 2 * math.pi)
        cr.close_path()
        cr.move_to(cx - w * 0.32, top)
        cr.curve_to(cx - w * 0.3, y + h * 0.5, cx + w * 0.3, y + h * 0.5, cx + w * 0.32, top)
        cr.close_path()
    elif shape == 3:  # crystal
        diamond_path(cr, cx - w * 0.32, y + h * 0.12, w * 0.64, top - y - h * 0.12)
    else:  # globe
        cr.new_sub_path()
        cr.arc(cx, y + h * 0.42, w * 0.3, 0, 2 * math.pi)
        cr.close_path()
        cr.rectangle(cx - w * 0.05, y + h * 0.7, w * 0.1, top - y - h * 0.7)


def draw_vip_item(cr, w, h, info):
    """A VIP collection item: coloured and gilded when held, a grey silhouette with a lock when not, and on a
    floor shadow as it stands in the hall."""
    n = int(re.search(r"vipitem(\d\d)", info.base).group(1))
    locked = "_locked" in info.base
    hall = info.base.startswith("visualfor")
    colour = (0.45, 0.45, 0.5) if locked else hsv(n * 0.137, 0.65, 0.92)
    x, y, side = fit_square(w, h, 0.06)
    if hall:
        cr.save()
        cr.translate(w / 2, y + side * 0.97)
        cr.scale(1.0, 0.18)
        cr.arc(0, 0, side * 0.42, 0, 2 * math.pi)
        cr.restore()
        set_rgb(cr, (0, 0, 0), 0.35)
        cr.fill()
    vip_item_shape(cr, n, x, y, side, side * 0.97)
    cr.set_source(vgrad(y, y + side, mix(colour, WHITE, 0.4), shade(colour, 0.55)))
    cr.fill_preserve()
    set_rgb(cr, (0.3, 0.3, 0.35) if locked else GOLD)
    cr.set_line_width(max(1.0, side * 0.035))
    cr.stroke()
    if locked:
        draw_lock(cr, w * 0.4, h * 0.4, info)
    else:
        text(cr, "%d" % n, w / 2, y + side * 0.9, side * 0.3, side * 0.12, WHITE)


def draw_vip_reel_square(cr, w, h, info):
    rounded(cr, 0, 0, w, h, min(w, h) * 0.18)
    set_rgb(cr, (0.02, 0.0, 0.05), 0.7)
    cr.fill()


# The puzzle boards' piece places (the game's own table, PuzzleExperience.cpp), by board.
PUZZLE_PLACES = {
    "vellora": [(324, 240), (228, 292), (322, 277), (372, 250), (452, 265), (193, 166), (326, 170), (451, 175),
                (141, 289), (530, 240)],
    "ladybug": [(324, 249), (281, 305), (316, 297), (327, 216), (222, 199), (415, 240), (284, 147), (384, 165),
                (190, 178), (461, 179)],
    "texasdrill": [(324, 249), (322, 331), (316, 262), (340, 243), (232, 192), (400, 198), (302, 169), (373, 152),
                   (283, 207), (369, 200)],
}
PUZZLE_TITLES = {"on_welcome": "COLLECT THE 10 PIECES!", "on_exit": "LEAVE YOUR PUZZLE?", "win": "PUZZLE COMPLETE!"}


def draw_puzzle_board(cr, w, h, info):
    """A puzzle board: a dark neon frame with the ten places of its pieces outlined (y counts up)."""
    name = re.search(r"bg_(\w+)$", info.base).group(1)
    framed(cr, 0, 0, w, h, min(w, h) * 0.06, (0.06, 0.03, 0.12), PINK, max(2.0, min(w, h) * 0.012))
    text(cr, name.upper(), w / 2, h * 0.08, w * 0.5, h * 0.09, PINK)
    cr.set_line_width(2.0)
    for x, y in PUZZLE_PLACES[name]:
        rounded(cr, x - 40, h - y - 40, 80, 80, 14)
        set_rgb(cr, (0.5, 0.9, 1.0), 0.35)
        cr.stroke()


def draw_puzzle_piece(cr, w, h, info):
    """A piece of a puzzle: a glowing rounded square with its number."""
    index = int(re.search(r"_item_(\d)$", info.base).group(1))
    base, rim = palette(info)
    framed(cr, w * 0.06, h * 0.06, w * 0.88, h * 0.88, min(w, h) * 0.18, base, (0.5, 0.9, 1.0), max(2.0, w * 0.05))
    text(cr, str(index + 1), w / 2, h / 2, w * 0.6, h * 0.5, WHITE)


def draw_puzzle_popup(cr, w, h, info):
    """A popup of the puzzle: a panel with its call in the upper part (its buttons lie over the lower one)."""
    draw_panel(cr, w, h, info)
    key = re.search(r"^puzzle_pop_up_(\w+)_bg$", info.base).group(1)
    # The exit prompt's close button lies at its upper right: its call sits in the middle.
    y = h * 0.45 if key == "on_exit" else h * 0.22
    text(cr, PUZZLE_TITLES[key], w / 2, y, w * 0.8, h * 0.16, PINK, lines=1)


VIP_COLLECTION_TITLES = {
    "available": "THE VIP COLLECTION IS HERE!", "collected_first_item": "YOUR FIRST VIP ITEM!",
    "collected": "NEW VIP ITEM!", "celebration": "COLLECTION COMPLETE!", "win": "VIP COLLECTION COMPLETE!",
}


def draw_vip_collection_popup(cr, w, h, info):
    """A popup of the VIP collection: a purple panel, its title along the top (its buttons and the item lie
    over the rest)."""
    s = min(w, h)
    lw = max(1.0, s * 0.03)
    framed(cr, 0, 0, w, h, s * 0.1, (0.3, 0.08, 0.42), GOLD, lw)
    # The well behind the item (the game puts it about the middle, its count and buttons below it).
    rounded(cr, w * 0.3, h * 0.24, w * 0.36, h * 0.32, s * 0.06)
    set_rgb(cr, WHITE, 0.1)
    cr.fill()
    key = re.match(r"vip_collection_(\w+)_screen", info.base).group(1)
    title = VIP_COLLECTION_TITLES.get(key, "VIP COLLECTION")
    if key == "collected":
        # Left of the top right corner, where the close button stands.
        text(cr, title, w * 0.34, h * 0.1, w * 0.42, h * 0.12, GOLD)
    else:
        text(cr, title, w / 2, h * 0.1, w * 0.8, h * 0.12, GOLD)
# ---- the VIP lounge ---------------------------------------------------------------------------------------


def lounge_machine(info):
    raw = os.path.basename(info.path)[:-4].replace("-hd", "")
    raw = re.sub(r"^ThemeBack_|_vip_lounge$", "", raw)
    if raw == "comming_soon":
        return "COMING SOON"
    return " ".join(w for w in raw.split("_") if w).upper()


def draw_vip_tile(cr, w, h, info):
    name = lounge_machine(info)
    soon = name == "COMING SOON"
    base = (0.3, 0.28, 0.34) if soon else hsv(name_hue(name), 0.55, 0.55)
    s = min(w, h)
    lw = max(2.0, s * 0.035)
    framed(cr, 0, 0, w, h, s * 0.08, base, GOLD, lw)
    cr.save()
    rounded(cr, lw, lw, w - 2 * lw, h - 2 * lw, s * 0.07)
    cr.clip()
    for i in range(4):
        cr.arc(w * (0.15 + 0.25 * i), h * (0.25 + 0.3 * (i % 2)), s * (0.18 + 0.06 * i), 0, 2 * math.pi)
        set_rgb(cr, WHITE, 0.06)
        cr.fill()
    cr.restore()
    # A "VIP" corner tag, the name in the middle, a ribbon at the foot.
    tw, th = w * 0.2, h * 0.11
    rounded(cr, lw * 2, lw * 2, tw, th, th * 0.3)
    set_rgb(cr, GREY if soon else GOLD)
    cr.fill()
    text(cr, "VIP", lw * 2 + tw / 2, lw * 2 + th / 2, tw * 0.8, th * 0.8, DARK, None)
    text(cr, name, w / 2, h * 0.52, w * 0.8, h * 0.26, WHITE, DARK)
    rh = h * 0.13
    rounded(cr, w * 0.18, h * 0.8 - rh / 2, w * 0.64, rh, rh * 0.4)
    cr.set_source(vgrad(h * 0.8 - rh / 2, h * 0.8 + rh / 2, mix(GOLD, WHITE, 0.3), shade(GOLD, 0.7)))
    cr.fill()
    text(cr, "SOON" if soon else "PLAY", w / 2, h * 0.8, w * 0.5, rh * 0.7, DARK, None)


def draw_vip_tile_flash(cr, w, h, info):
    s = min(w, h)
    rounded(cr, 0, 0, w, h, s * 0.08)
    cr.clip()
    shine_band(cr, w, h, info.frame / 11.0)


def draw_vip_lock_mask(cr, w, h, info):
    # The lounge writes the balance that unlocks the machine at 0.555 of the height from the foot.
    s = min(w, h)
    rounded(cr, 0, 0, w, h, s * 0.12)
    set_rgb(cr, DARK, 0.85)
    cr.fill()
    cr.save()
    cr.translate(w * 0.03, h * 0.62)
    draw_lock(cr, h * 0.34, h * 0.34, info)
    cr.restore()
    text(cr, "BALANCE TO UNLOCK", w / 2, h * 0.17, w * 0.7, h * 0.2, GOLD, None)


def draw_vip_gem_mask(cr, w, h, info):
    s = min(w, h)
    rounded(cr, 0, 0, w, h, s * 0.08)
    set_rgb(cr, DARK, 0.6)
    cr.fill()
    draw_icon_at(cr, w * 0.38, h * 0.38, w * 0.24, h * 0.16, "gem", info)
    text(cr, "UNLOCK FOR", w / 2, h * 0.28, w * 0.6, h * 0.07, WHITE, None)


# The plates of the top bar's counts, as shares of the bar's width (the lounge puts its labels on them):
# coins, gems, black diamonds; each ends under its buy button.
# The coin plate holds its icon on the left and, between the icon and the coins buy button (at 0.404), the
# widest balance the lounge fits (0.125 of the bar): it reaches left past the level star.
VIP_TOP_BAR_STAR_X = 0.19
VIP_TOP_BAR_PLATES = [("coin", 0.222, 0.422), ("gem", 0.426, 0.535), ("black_diamond", 0.55, 0.65)]


def draw_vip_top_bar(cr, w, h, info):
    base = (0.32, 0.12, 0.45)
    cr.rectangle(0, 0, w, h)
    cr.set_source(vgrad(0, h, mix(base, WHITE, 0.15), shade(base, 0.5)))
    cr.fill()
    cr.rectangle(0, h * 0.9, w, h * 0.1)
    cr.set_source(vgrad(h * 0.9, h, mix(GOLD, WHITE, 0.3), shade(GOLD, 0.6)))
    cr.fill()
    text(cr, "VIP LOUNGE", w * 0.085, h * 0.45, w * 0.14, h * 0.55, GOLD, DARK)
    star_path(cr, w * VIP_TOP_BAR_STAR_X, h * 0.45, h * 0.42, h * 0.2)
    set_rgb(cr, GOLD)
    cr.fill()
    ph = h * 0.6
    for which, x0, x1 in VIP_TOP_BAR_PLATES:
        framed(cr, w * x0, h * 0.45 - ph / 2, w * (x1 - x0), ph, ph * 0.45, (0.16, 0.06, 0.22), GOLD,
               max(1.0, h * 0.03))
        if which != "black_diamond":  # its icon is the lounge's animated one
            draw_icon_at(cr, w * x0 + ph * 0.15, h * 0.45 - ph * 0.35, ph * 0.7, ph * 0.7, which, info)


def draw_light_beam(cr, w, h, info):
    cr.move_to(w * 0.42, 0)
    cr.line_to(w * 0.58, 0)
    cr.line_to(w, h)
    cr.line_to(0, h)
    cr.close_path()
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgba(0, 1, 0.95, 0.8, 0.55)
    g.add_color_stop_rgba(1, 1, 0.95, 0.8, 0)
    cr.set_source(g)
    cr.fill()


def draw_vip_emblem(cr, w, h, info):
    framed(cr, w * 0.05, h * 0.2, w * 0.9, h * 0.6, h * 0.25, (0.32, 0.12, 0.45), GOLD, max(1.0, h * 0.05))
    text(cr, "VIP", w / 2, h / 2, w * 0.6, h * 0.45, GOLD, DARK)


# ---- the dragon-eggs gallery ------------------------------------------------------------------------------


def dragon_number(info):
    m = re.search(r"(\d+)(_gray)?_adventure_world$", info.base)
    return int(m.group(1)) if m else 1


def dragon_colour(n):
    return hsv(((n - 1) / 7.0 + 0.02) % 1.0, 0.7, 0.9)


def draw_dragon_nest(cr, w, h, info):
    # A dark cave; the nest of twigs across the lower middle, where the eggs lie.
    cr.rectangle(0, 0, w, h)
    cr.set_source(vgrad(0, h, (0.2, 0.12, 0.1), (0.45, 0.2, 0.1)))
    cr.fill()
    cr.save()
    cr.translate(w / 2, h * 0.55)
    cr.scale(w * 0.3, h * 0.3)
    cr.arc(0, 0, 1, 0, 2 * math.pi)
    cr.restore()
    set_rgb(cr, (0.55, 0.38, 0.2))
    cr.fill()
    set_rgb(cr, (0.35, 0.22, 0.1))
    cr.set_line_width(max(1.0, h * 0.01))
    for i in range(12):
        y = h * (0.32 + 0.04 * i)
        cr.move_to(w * (0.24 + 0.01 * (i % 3)), y)
        cr.line_to(w * (0.76 - 0.01 * (i % 2)), y + h * 0.02 * (1 if i % 2 else -1))
    cr.stroke()


def draw_dragon_egg(cr, w, h, info):
    n = dragon_number(info)
    grey = "_gray" in info.base
    colour = GREY if grey else dragon_colour(n)
    egg_path(cr, w, h)
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.35), shade(colour, 0.7)))
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.5))
    cr.set_line_width(max(1.0, w * 0.03))
    cr.stroke()
    # Scales: a few spots of a darker shade.
    for i in range(5):
        cr.arc(w * (0.32 + 0.09 * i), h * (0.45 + 0.1 * (i % 2)), w * 0.05, 0, 2 * math.pi)
        set_rgb(cr, shade(colour, 0.75))
        cr.fill()


def draw_egg_shard(cr, w, h, info):
    # The shell flies apart over the fifteen frames and fades.
    m = re.search(r"_anim_(\d+)_", info.base)
    t = (int(m.group(1)) if m else 0) / 14.0
    for i in range(8):
        a = i * math.pi / 4 + 0.3
        r = min(w, h) * (0.08 + 0.38 * t)
        cx, cy = w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)
        size = min(w, h) * 0.1
        cr.move_to(cx, cy - size)
        cr.line_to(cx + size, cy + size * 0.6)
        cr.line_to(cx - size * 0.8, cy + size * 0.8)
        cr.close_path()
        set_rgb(cr, (0.95, 0.9, 0.8), 1.0 - 0.8 * t)
        cr.fill()


def draw_dragon(cr, w, h, info):
    group = "group" in info.base
    numbers = (2, 1, 4) if group else (dragon_number(info),)
    for k, n in enumerate(numbers):
        colour = dragon_colour(n)
        cw = w / len(numbers)
        x0 = cw * k
        # Body, neck and head, tail to the left; the anchor (0.6, 0.2) sits on the feet.
        cr.save()
        cr.translate(x0 + cw * 0.55, h * 0.55)
        cr.scale(cw * 0.28, h * 0.22)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
        cr.set_source(vgrad(h * 0.3, h * 0.8, mix(colour, WHITE, 0.3), shade(colour, 0.7)))
        cr.fill()
        cr.move_to(x0 + cw * 0.7, h * 0.45)
        cr.line_to(x0 + cw * 0.82, h * 0.2)
        cr.line_to(x0 + cw * 0.9, h * 0.25)
        cr.line_to(x0 + cw * 0.78, h * 0.55)
        cr.close_path()
        set_rgb(cr, colour)
        cr.fill()
        cr.arc(x0 + cw * 0.86, h * 0.2, min(cw, h) * 0.1, 0, 2 * math.pi)
        set_rgb(cr, colour)
        cr.fill()
        cr.arc(x0 + cw * 0.89, h * 0.18, min(cw, h) * 0.025, 0, 2 * math.pi)
        set_rgb(cr, DARK)
        cr.fill()
        cr.move_to(x0 + cw * 0.3, h * 0.6)
        cr.curve_to(x0 + cw * 0.15, h * 0.7, x0 + cw * 0.1, h * 0.5, x0 + cw * 0.04, h * 0.62)
        set_rgb(cr, shade(colour, 0.7))
        cr.set_line_width(max(1.0, h * 0.05))
        cr.stroke()
        for fx in (0.45, 0.62):
            cr.rectangle(x0 + cw * fx, h * 0.7, cw * 0.06, h * 0.12)
        set_rgb(cr, shade(colour, 0.6))
        cr.fill()


def draw_dragon_wing(cr, w, h, info):
    colour = dragon_colour(dragon_number(info))
    cr.move_to(w, h * 0.5)
    cr.line_to(w * 0.05, h * 0.05)
    cr.curve_to(w * 0.2, h * 0.4, w * 0.1, h * 0.6, w * 0.05, h * 0.95)
    cr.close_path()
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.45), shade(colour, 0.75)))
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.5))
    cr.set_line_width(max(1.0, h * 0.04))
    cr.stroke()


def draw_dragon_popup(cr, w, h, info):
    # The completion popup's title over the amount the game writes; the info page's few lines over its play
    # button.
    draw_panel(cr, w, h, info)
    if "complete" in info.base:
        text(cr, "COLLECTION COMPLETE!", w / 2, h * 0.2, w * 0.8, h * 0.16, GOLD)
        text(cr, "YOUR REWARD", w / 2, h * 0.4, w * 0.5, h * 0.1)
    else:
        text(cr, "DRAGON EGGS", w / 2, h * 0.14, w * 0.6, h * 0.12, GOLD)
        for i, line in enumerate(("Find the seven dragon eggs", "in the Vellora Trail's challenges.",
                                  "Collect them all to hatch", "the dragons and win a reward!")):
            text(cr, line, w / 2, h * (0.32 + 0.1 * i), w * 0.8, h * 0.08)


def draw_dragon_lair(cr, w, h, info):
    # A cave mouth in a rock with the sign over it.
    cr.move_to(0, h)
    cr.curve_to(w * 0.05, h * 0.2, w * 0.95, h * 0.2, w, h)
    cr.close_path()
    set_rgb(cr, (0.4, 0.32, 0.3))
    cr.fill()
    cr.move_to(w * 0.3, h)
    cr.curve_to(w * 0.32, h * 0.5, w * 0.68, h * 0.5, w * 0.7, h)
    cr.close_path()
    set_rgb(cr, DARK)
    cr.fill()
    text(cr, "DRAGON LAIR", w / 2, h * 0.15, w * 0.9, h * 0.22)


def draw_neon_sign(cr, w, h, info):
    # A dark board with the area's name in neon: the lit state bright, the other dim.
    b = info.base
    lit = any(k in b for k in ("_green_", "_normal_", "_on_", "_lit_"))
    names = [("back_to_map", "BACK TO MAP"), ("space_back", "BACK"), ("easter", "EASTER"),
             ("halloween", "HALLOWEEN"), ("dragon_lair", "DRAGON LAIR")]
    label = next(text_ for key, text_ in names if key in b)
    neon = {"easter": (0.4, 0.95, 0.45), "halloween": (1.0, 0.55, 0.15)}.get(b.split("_")[2] if b.startswith(
        "adventure_map_") else "", (0.3, 0.85, 1.0))
    lw = max(1.0, min(w, h) * 0.06)
    rounded(cr, lw, lw, w - 2 * lw, h - 2 * lw, min(w, h) * 0.2)
    set_rgb(cr, DARK, 0.92)
    cr.fill_preserve()
    set_rgb(cr, neon if lit else shade(neon, 0.35))
    cr.set_line_width(lw)
    cr.stroke()
    text(cr, label, w / 2, h / 2, w * 0.82, h * 0.6, neon if lit else shade(neon, 0.4), DARK)


def draw_spaceship(cr, w, h, info):
    # A rocket standing on its fins; the locked one (01) is grey on a stone pedestal.
    locked = "_01_" in info.base
    body = GREY if locked else (0.92, 0.92, 0.96)
    if locked:
        cr.rectangle(w * 0.15, h * 0.86, w * 0.7, h * 0.14)
        set_rgb(cr, shade(GREY, 0.6))
        cr.fill()
    for side in (-1, 1):
        cr.move_to(w / 2 + side * w * 0.16, h * 0.55)
        cr.line_to(w / 2 + side * w * 0.4, h * 0.86)
        cr.line_to(w / 2 + side * w * 0.16, h * 0.8)
        cr.close_path()
        set_rgb(cr, shade(GREY, 0.7) if locked else (0.85, 0.2, 0.25))
        cr.fill()
    cr.move_to(w / 2, h * 0.02)
    cr.curve_to(w * 0.86, h * 0.25, w * 0.72, h * 0.7, w * 0.66, h * 0.84)
    cr.line_to(w * 0.34, h * 0.84)
    cr.curve_to(w * 0.28, h * 0.7, w * 0.14, h * 0.25, w / 2, h * 0.02)
    cr.set_source(vgrad(0, h, mix(body, WHITE, 0.4), shade(body, 0.7)))
    cr.fill()
    cr.arc(w / 2, h * 0.36, min(w, h) * 0.12, 0, 2 * math.pi)
    set_rgb(cr, shade(GREY, 0.5) if locked else (0.3, 0.7, 1.0))
    cr.fill()


def draw_completed_medal(cr, w, h, info):
    # A medal in the metal of its mark with a star, hanging from its ribbon (the card shows the score lines just
    # below the picture's middle); the shine frames sweep a light band across it.
    m = re.search(r"completed_medal-(bronze|silver|gold)(?:_(\d\d))?_adventure", info.base)
    colour = {"bronze": (0.8, 0.5, 0.25), "silver": (0.78, 0.8, 0.86)}.get(m.group(1), GOLD)
    cx, cy, r = w / 2, h * 0.4, min(w, h) * 0.34
    for side in (-1, 1):
        cr.move_to(cx + side * r * 0.9, 0)
        cr.line_to(cx + side * r * 0.25, 0)
        cr.line_to(cx + side * r * 0.05, cy)
        cr.line_to(cx + side * r * 0.7, cy)
        cr.close_path()
        set_rgb(cr, (0.75, 0.12, 0.15) if side < 0 else (0.15, 0.3, 0.75))
        cr.fill()
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.4), shade(colour, 0.6)))
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.45))
    cr.set_line_width(max(1.0, r * 0.1))
    cr.stroke()
    star_path(cr, cx, cy, r * 0.6, r * 0.26, 5, 0)
    set_rgb(cr, mix(colour, WHITE, 0.6))
    cr.fill()
    if m.group(2) is not None:
        cr.save()
        cr.arc(cx, cy, r, 0, 2 * math.pi)
        cr.clip()
        shine_band(cr, w, h, int(m.group(2)) / 9.0)
        cr.restore()


def draw_out_of_time(cr, w, h, info):
    text(cr, "OUT OF TIME!", w / 2, h / 2, w * 0.95, h * 0.8, (1.0, 0.3, 0.25), DARK, lines=1)


def draw_challenge_gauge(cr, w, h, info):
    # The gauge's fill, shown from the bottom up: blue to cyan, lighter at the top.
    rounded(cr, 0, 0, w, h, w / 2)
    cr.set_source(vgrad(0, h, (0.55, 0.95, 1.0), (0.1, 0.45, 0.95)))
    cr.fill()


def medal_at(cr, cx, cy, r, colour, top, bottom):
    """A round medal of the colour with a star, its shading running from top to bottom."""
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(vgrad(top, bottom, mix(colour, WHITE, 0.4), shade(colour, 0.6)))
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.45))
    cr.set_line_width(max(1.0, r * 0.1))
    cr.stroke()
    star_path(cr, cx, cy, r * 0.6, r * 0.26, 5, 0)
    set_rgb(cr, mix(colour, WHITE, 0.6))
    cr.fill()


def draw_challenge_medal(cr, w, h, info):
    # A medal in the metal of its mark, with a star.
    colour = {"bronze": (0.8, 0.5, 0.25), "silver": (0.78, 0.8, 0.86)}.get(
        re.search(r"progress_medal-(\w+?)_adventure", info.base).group(1), GOLD)
    medal_at(cr, w / 2, h / 2, min(w, h) * 0.46, colour, 0, h)


def draw_challenge_card(cr, w, h, info):
    draw_panel(cr, w, h, info)
    text(cr, "CHALLENGE", w / 2, h * 0.16, w * 0.5, h * 0.14, GOLD)


def draw_challenge_clock(cr, w, h, info):
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.44
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    set_rgb(cr, WHITE)
    cr.fill_preserve()
    set_rgb(cr, DARK)
    cr.set_line_width(max(1.0, r * 0.12))
    cr.stroke()
    cr.move_to(cx, cy)
    cr.line_to(cx, cy - r * 0.7)
    cr.move_to(cx, cy)
    cr.line_to(cx + r * 0.5, cy)
    cr.stroke()


# ---- the adventure maps' wheel ------------------------------------------------------------------------------

# map tag -> (sky top, sky bottom, ground, trail) per chapter; the last colours repeat. The world map's
# chapters: meadow, desert, tropical sea, ice, canyon, enchanted forest, farm, volcano, prehistoric valley,
# and the end of the world, still being built.
WORLD_THEMES = {
    "adventure_world": [
        ((0.45, 0.75, 0.95), (0.85, 0.95, 1.0), (0.35, 0.7, 0.3), (0.9, 0.8, 0.55)),
        ((0.95, 0.75, 0.45), (1.0, 0.92, 0.7), (0.88, 0.7, 0.4), (0.7, 0.5, 0.3)),
        ((0.3, 0.7, 0.95), (0.8, 0.95, 1.0), (0.2, 0.6, 0.75), (0.95, 0.88, 0.6)),
        ((0.6, 0.75, 0.9), (0.92, 0.96, 1.0), (0.85, 0.92, 0.98), (0.55, 0.7, 0.85)),
        ((0.9, 0.55, 0.35), (1.0, 0.85, 0.6), (0.7, 0.4, 0.25), (0.95, 0.8, 0.5)),
        ((0.25, 0.15, 0.45), (0.55, 0.35, 0.7), (0.2, 0.4, 0.3), (0.75, 0.6, 0.95)),
        ((0.95, 0.65, 0.35), (1.0, 0.9, 0.65), (0.75, 0.6, 0.2), (0.55, 0.35, 0.2)),
        ((0.35, 0.1, 0.1), (0.8, 0.3, 0.15), (0.3, 0.2, 0.2), (1.0, 0.5, 0.15)),
        ((0.5, 0.7, 0.6), (0.85, 0.9, 0.75), (0.4, 0.55, 0.25), (0.75, 0.6, 0.4)),
        ((0.45, 0.45, 0.5), (0.75, 0.75, 0.8), (0.4, 0.38, 0.36), (0.95, 0.8, 0.15)),
    ],
    "adventure_easter": [((0.55, 0.8, 1.0), (0.95, 0.9, 1.0), (0.55, 0.85, 0.45), (1.0, 0.75, 0.85))],
    "adventure_halloween": [((0.08, 0.05, 0.15), (0.35, 0.15, 0.35), (0.15, 0.12, 0.12), (0.95, 0.5, 0.1)),
                            ((0.05, 0.05, 0.1), (0.25, 0.2, 0.35), (0.2, 0.15, 0.2), (0.6, 0.9, 0.3))],
    "adventure_space": [((0.02, 0.02, 0.1), (0.1, 0.1, 0.3), (0.35, 0.35, 0.45), (0.3, 0.8, 1.0)),
                        ((0.05, 0.0, 0.12), (0.25, 0.1, 0.35), (0.45, 0.3, 0.5), (0.9, 0.5, 1.0))],
}
# The chapter picture in points (the stage places of the layouts are in these). It is anchored 568 points
# from its left edge and 627 from its bottom, at the top of the wheel; chapters follow every 40 degrees on
# the wheel of radius 1979, and this size leaves no gap between neighbours anywhere on a 1664x640 window.
WORLD_PICTURE_WIDTH = 1680


def layout_places(map_tag, chapter):
    """The stage places and the gate of a chapter of the map's layout, in points (none when it has none)."""
    path = os.path.join(DATA, "StageInfo", "%s_info.plist" % map_tag)
    try:
        with open(path, "rb") as f:
            chapters = plistlib.load(f).get("chapters", [])
    except (OSError, plistlib.InvalidFileException):
        return []
    if chapter >= len(chapters):
        return []
    entries = list(chapters[chapter].get("stages", []))
    if "gate" in chapters[chapter]:
        entries.append(chapters[chapter]["gate"])
    return [(float(e["x_position"]), float(e["y_position"])) for e in entries]


def draw_world_chapter(cr, w, h, info):
    m = re.match(r"world_(\d+)_(adventure_\w+)$", info.base)
    number, map_tag = int(m.group(1)), m.group(2)
    themes = WORLD_THEMES.get(map_tag, WORLD_THEMES["adventure_world"])
    top, bottom, ground, trail = themes[min(number - 1, len(themes) - 1)]
    k = w / WORLD_PICTURE_WIDTH
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(0.55, *bottom)
    cr.rectangle(0, 0, w, h)
    cr.set_source(g)
    cr.fill()
    seed = int(hashlib.md5(info.base.encode()).hexdigest()[:8], 16)
    dark = sum(top) < 1.0
    # Stars in a dark sky, clouds in a light one.
    for i in range(40 if dark else 6):
        x = (seed * (i + 7) * 7919) % 1000 / 1000.0 * w
        y = (seed * (i + 3) * 104729) % 1000 / 1000.0 * h * 0.12
        if dark:
            cr.arc(x, y, k * (1.2 + i % 3), 0, 2 * math.pi)
            set_rgb(cr, WHITE, 0.8)
        else:
            for j in range(3):
                cr.new_sub_path()
                cr.arc(x + j * 30 * k, y + (j % 2) * 8 * k, (24 - 4 * abs(j - 1)) * k, 0, 2 * math.pi)
            set_rgb(cr, WHITE, 0.7)
        cr.fill()
    # Hills behind, then the ground the stages stand on (its top over the highest places, so that the trail
    # runs on it and the sky shows above, under the map's top bar).
    for layer, (level, amp, alpha) in enumerate(((850, 45, 0.5), (785, 25, 1.0))):
        cr.move_to(0, h)
        for step in range(0, 61):
            x = step / 60.0 * w
            y = level + amp * math.sin(step * (0.35 + 0.1 * layer) + seed % 7)
            cr.line_to(x, h - y * k)
        cr.line_to(w, h)
        cr.close_path()
        set_rgb(cr, shade(ground, 0.75 + 0.25 * layer), alpha)
        cr.fill()
    # The trail from place to place, off both edges to the neighbouring chapters.
    places = layout_places(map_tag, number - 1)
    if places:
        points = [(-40.0, places[0][1])] + places + [(WORLD_PICTURE_WIDTH + 40.0, places[-1][1])]
        cr.move_to(points[0][0] * k, h - points[0][1] * k)
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            mx = (x0 + x1) / 2
            cr.curve_to(mx * k, h - y0 * k, mx * k, h - y1 * k, x1 * k, h - y1 * k)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_line_width(34 * k)
        set_rgb(cr, shade(trail, 0.6))
        cr.stroke_preserve()
        cr.set_line_width(24 * k)
        set_rgb(cr, trail)
        cr.stroke()
    if map_tag == "adventure_world" and number == len(WORLD_THEMES["adventure_world"]):
        # The end of the world: a barrier of warning stripes across the trail.
        bw, bh = 360 * k, 60 * k
        bx, by = w * 0.5 - bw / 2, h - 700 * k
        cr.save()
        cr.rectangle(bx, by, bw, bh)
        cr.clip()
        set_rgb(cr, DARK)
        cr.paint()
        for i in range(-2, 12):
            cr.move_to(bx + i * 40 * k, by + bh)
            cr.line_to(bx + i * 40 * k + 20 * k, by + bh)
            cr.line_to(bx + i * 40 * k + 50 * k, by)
            cr.line_to(bx + i * 40 * k + 30 * k, by)
            cr.close_path()
        set_rgb(cr, GOLD)
        cr.fill()
        cr.restore()
        text(cr, "UNDER CONSTRUCTION", w * 0.5, by - 50 * k, 700 * k, 60 * k, GOLD)


def draw_map_gate(cr, w, h, info):
    # A stone arch on two pillars; the door frames stand in its opening.
    stone = (0.6, 0.58, 0.55)
    for x in (0.0, w * 0.74):
        framed(cr, x, h * 0.25, w * 0.26, h * 0.75, w * 0.04, stone, shade(stone, 0.6), max(1.0, w * 0.02))
    cr.set_line_width(w * 0.14)
    cr.arc(w * 0.5, h * 0.42, w * 0.37, math.pi, 2 * math.pi)
    set_rgb(cr, shade(stone, 0.85))
    cr.stroke()
    star_path(cr, w * 0.5, h * 0.06, w * 0.07, w * 0.03, 5, 0)
    set_rgb(cr, GOLD)
    cr.fill()


def draw_gate_door(cr, w, h, info):
    # Two wooden leaves that slide apart over the frames (frame 1 shut, the last open).
    frame = int(re.search(r"gate_(\d+)_adventure", info.base).group(1))
    t = (frame - 1) / 77.0
    wood = (0.55, 0.33, 0.15)
    leaf = w / 2 * (1.0 - t)
    for x in (0.0, w - leaf):
        if leaf < 1:
            continue
        cr.rectangle(x, 0, leaf, h)
        cr.set_source(vgrad(0, h, mix(wood, WHITE, 0.15), shade(wood, 0.6)))
        cr.fill_preserve()
        set_rgb(cr, shade(wood, 0.4))
        cr.set_line_width(max(1.0, w * 0.03))
        cr.stroke()
        for y in (0.25, 0.75):
            cr.rectangle(x, h * y - h * 0.03, leaf, h * 0.06)
            set_rgb(cr, (0.35, 0.35, 0.38))
            cr.fill()


def frame_progress(info, first, count):
    m = re.search(r"_(\d+)_adventure_", info.base)
    return ((int(m.group(1)) if m else first) - first) / float(count - 1)


def draw_lock_break(cr, w, h, info):
    # The padlock cracks and flies apart: the gate's lock over frames 1 to 20, a stage's over 0 to 19.
    shatter = "lock_shatter" in info.base
    t = frame_progress(info, 0 if shatter else 1, 20)
    cr.push_group()
    x, y, s = fit_square(w, h, 0.2 if shatter else 0.06)
    if t < 0.5:
        cr.save()
        cr.translate(w / 2, h / 2)
        cr.scale(1 + 0.2 * t, 1 + 0.2 * t)
        cr.translate(-w / 2, -h / 2)
        draw_lock(cr, w, h, info)
        cr.restore()
        cr.set_line_width(max(1.0, s * 0.03))
        for i in range(int(t * 12)):
            a = i * 2.4
            cr.move_to(w / 2, h * 0.65)
            cr.line_to(w / 2 + math.cos(a) * s * 0.35, h * 0.65 + math.sin(a) * s * 0.25)
        set_rgb(cr, DARK)
        cr.stroke()
    else:
        u = (t - 0.5) * 2
        for i in range(10):
            a = i * math.pi / 5 + 0.2
            r = s * (0.1 + 0.45 * u)
            cx, cy = w / 2 + r * math.cos(a), h * 0.6 + r * math.sin(a) + s * 0.2 * u * u
            size = s * 0.09
            cr.move_to(cx, cy - size)
            cr.line_to(cx + size, cy + size * 0.7)
            cr.line_to(cx - size * 0.8, cy + size * 0.8)
            cr.close_path()
            set_rgb(cr, GOLD if i % 2 else (0.7, 0.7, 0.75))
            cr.fill()
    cr.pop_group_to_source()
    cr.paint_with_alpha(1.0 - 0.8 * max(0.0, t - 0.5) * 2)


def bunny_head(cr, w, h, colour):
    # Two long ears over a round face with its eyes and nose, shaded from the colour.
    for dx in (-0.14, 0.14):
        cr.save()
        cr.translate(w * (0.5 + dx), h * 0.28)
        cr.scale(w * 0.08, h * 0.22)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
    cr.new_sub_path()
    cr.arc(w / 2, h * 0.62, min(w, h) * 0.26, 0, 2 * math.pi)
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.4), shade(colour, 0.75)))
    cr.fill()
    for dx in (-0.09, 0.09):
        cr.arc(w * (0.5 + dx), h * 0.58, min(w, h) * 0.03, 0, 2 * math.pi)
        set_rgb(cr, DARK)
        cr.fill()
    cr.arc(w / 2, h * 0.66, min(w, h) * 0.025, 0, 2 * math.pi)
    set_rgb(cr, (0.95, 0.45, 0.55))
    cr.fill()


def draw_bunny(cr, w, h, info):
    # A gold bunny head.
    bunny_head(cr, w, h, GOLD)


EASTER_BUNNY_COLOURS = [(0.98, 0.75, 0.85), (0.45, 0.8, 0.4), (0.95, 0.6, 0.3), (0.95, 0.95, 0.95),
                        (0.55, 0.95, 0.6), (0.45, 0.7, 0.95), (0.8, 0.6, 0.95)]
EASTER_POPUP_TEXTS = {
    "easter_intro_screen_box": ("EASTER BUNNIES", "Win a stage to find its bunny"),
    "easter_screen_box_excellent_work": ("EXCELLENT WORK!", "You found your first bunny"),
    "easter_screen_box_almost_there": ("ALMOST THERE!", "Two more bunnies to find"),
    "easter_popup_wow_bg": ("WOW WOW WOW!", "All seven bunnies found"),
    "easter_popup_complete_bg": ("CHAPTER COMPLETE", "Happy Easter!"),
}


def draw_easter_bunny(cr, w, h, info):
    # An Easter bunny of its item's colour; the idle frames show it rising out of the grass (IN 1 to 4) and
    # sinking back (OUT 1 to 4), the dragon bunny beats its wings (frames 1 and 2).
    m = re.match(r"easter_2015_item_(\d)(?:_(in|out)_(\d)|_(\d))?_adventure_easter$", info.base)
    k = int(m.group(1))
    colour = EASTER_BUNNY_COLOURS[(k - 1) % len(EASTER_BUNNY_COLOURS)]
    rise = 1.0
    if m.group(2):
        f = int(m.group(3))
        rise = f / 4.0 if m.group(2) == "in" else (4 - f) / 4.0
    grass = m.group(2) is not None
    cr.save()
    if grass:
        cr.rectangle(0, 0, w, h * 0.8)
        cr.clip()
    cr.translate(0, (1.0 - rise) * h * 0.7)
    if m.group(4):
        up = m.group(4) == "1"
        for side in (-1, 1):
            cr.move_to(w * (0.5 + 0.2 * side), h * 0.62)
            cr.line_to(w * (0.5 + 0.48 * side), h * (0.38 if up else 0.8))
            cr.line_to(w * (0.5 + 0.3 * side), h * 0.72)
            cr.close_path()
            set_rgb(cr, shade(colour, 0.7))
            cr.fill()
    bunny_head(cr, w, h, colour)
    cr.restore()
    if grass:
        rounded(cr, 0, h * 0.78, w, h * 0.22, h * 0.08)
        set_rgb(cr, (0.3, 0.65, 0.25))
        cr.fill()


def draw_easter_popup(cr, w, h, info):
    # A popup of the Easter map: the panel with its title and one line.
    draw_panel(cr, w, h, info)
    title, line = EASTER_POPUP_TEXTS.get(re.sub(r"_adventure_easter$", "", info.base), ("", ""))
    # Narrower than the panel, clear of the close button near its top right corner.
    text(cr, title, w / 2, h * 0.26, w * 0.62, h * 0.13, GOLD)
    text(cr, line, w / 2, h * 0.42, w * 0.7, h * 0.08)


def draw_easter_counter(cr, w, h, info):
    # The bunnies counter's plate: a bunny at the left, room for the count at the right.
    draw_panel(cr, w, h, info)
    cr.save()
    cr.translate(w * 0.1, h * 0.08)
    draw_easter_bunny(cr, h * 0.75, h * 0.84, Info("easter_2015_item_1_adventure_easter.png", "easter_bunny"))
    cr.restore()


def draw_stage_icon(cr, w, h, info):
    # A round stone pad: green when open, brighter with a gold ring when it is the stage last visited, grey
    # with a lock when closed.
    locked = "locked" in info.base
    selected = "selected" in info.base
    colour = GREY if locked else (0.35, 0.8, 0.35) if not selected else (0.5, 0.95, 0.45)
    cr.save()
    cr.translate(w / 2, h * 0.72)
    cr.scale(1.0, 0.45)
    cr.arc(0, 0, w * 0.46, 0, 2 * math.pi)
    cr.restore()
    set_rgb(cr, DARK, 0.35)
    cr.fill()
    r = min(w, h) * 0.36
    cr.arc(w / 2, h * 0.45, r, 0, 2 * math.pi)
    cr.set_source(vgrad(h * 0.45 - r, h * 0.45 + r, mix(colour, WHITE, 0.35), shade(colour, 0.55)))
    cr.fill_preserve()
    set_rgb(cr, GOLD if selected else shade(colour, 0.4))
    cr.set_line_width(max(1.0, r * (0.16 if selected else 0.08)))
    cr.stroke()
    if locked:
        cr.save()
        cr.translate(w * 0.3, h * 0.22)
        draw_lock(cr, w * 0.4, h * 0.4, info)
        cr.restore()


def draw_stage_medal(cr, w, h, info):
    # A medal of its mark with a star; a closed medal is a grey one, a gate's counter a medal on a plate.
    m = re.search(r"(gold|silver|bronze|locked)_adventure", info.base)
    colour = {"bronze": (0.8, 0.5, 0.25), "silver": (0.78, 0.8, 0.86), "locked": (0.4, 0.4, 0.45)}.get(
        m.group(1), GOLD)
    if "count_indicator" in info.base:
        framed(cr, 0, h * 0.35, w, h * 0.6, h * 0.15, (0.2, 0.15, 0.3), colour, max(1.0, w * 0.04))
        cx, cy, r = w / 2, h * 0.3, min(w, h) * 0.28
    else:
        cx, cy, r = w / 2, h / 2, min(w, h) * 0.45
    medal_at(cr, cx, cy, r, colour, cy - r, cy + r)


def draw_player_marker(cr, w, h, info):
    # A pin whose round head holds the player's picture; its point (the picture's bottom middle) stands on
    # the stage.
    r = w * 0.46
    cx, cy = w / 2, r + w * 0.03
    cr.move_to(cx - r * 0.5, cy + r * 0.85)
    cr.line_to(cx, h)
    cr.line_to(cx + r * 0.5, cy + r * 0.85)
    cr.close_path()
    set_rgb(cr, (0.85, 0.15, 0.2))
    cr.fill()
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    set_rgb(cr, (0.85, 0.15, 0.2))
    cr.fill()
    cr.arc(cx, cy, r * 0.78, 0, 2 * math.pi)
    set_rgb(cr, WHITE)
    cr.fill()


def draw_chapter_complete(cr, w, h, info):
    # The page of the chapter-complete banner's skeleton: a ribbon with its call under a crown of stars.
    ribbon = (0.75, 0.12, 0.2)
    for side in (-1, 1):
        x = w / 2 + side * w * 0.42
        cr.move_to(x, h * 0.5)
        cr.line_to(x + side * w * 0.08, h * 0.45)
        cr.line_to(x + side * w * 0.05, h * 0.62)
        cr.line_to(x + side * w * 0.08, h * 0.8)
        cr.line_to(x, h * 0.75)
        cr.close_path()
        set_rgb(cr, shade(ribbon, 0.7))
        cr.fill()
    framed(cr, w * 0.08, h * 0.4, w * 0.84, h * 0.32, h * 0.06, ribbon, GOLD, max(1.0, h * 0.02))
    for i, r in enumerate((0.09, 0.13, 0.09)):
        star_path(cr, w * (0.36 + 0.14 * i), h * (0.22 if i == 1 else 0.27), h * r, h * r * 0.45, 5, 0)
        set_rgb(cr, GOLD)
        cr.fill()
    text(cr, "CHAPTER COMPLETE!", w / 2, h * 0.56, w * 0.74, h * 0.22, WHITE, DARK, lines=1)


def draw_player_picture(cr, w, h, info):
    # The stand-in of the player's photo: a head and shoulders on blue.
    cr.arc(w / 2, h / 2, min(w, h) / 2, 0, 2 * math.pi)
    cr.set_source(vgrad(0, h, (0.45, 0.65, 0.95), (0.2, 0.35, 0.7)))
    cr.fill()
    cr.save()
    cr.arc(w / 2, h / 2, min(w, h) / 2, 0, 2 * math.pi)
    cr.clip()
    cr.arc(w / 2, h * 0.4, w * 0.2, 0, 2 * math.pi)
    set_rgb(cr, WHITE, 0.9)
    cr.fill()
    cr.arc(w / 2, h * 1.02, w * 0.38, 0, 2 * math.pi)
    cr.fill()
    cr.restore()


def draw_map_decoration(cr, w, h, info):
    # One look per family of names; a loop's numbered frames move the figure through a small cycle.
    b = re.sub(r"_adventure_(world|halloween|space)$", "", info.base)
    number = re.search(r"_(\d+)$", b)
    phase = int(number.group(1)) * 0.7 if number else 0.0
    colour = hsv(name_hue(re.sub(r"_\d+$", "", b)), 0.6, 0.85)
    if re.search(r"glow|shadow$|lightning", b):
        tint = {"shadow": (0.05, 0.05, 0.12), "lightning": (0.85, 0.9, 1.0), "trees": (0.5, 1.0, 0.4),
                "mashrooms": (0.4, 0.9, 1.0)}
        c = next((v for k, v in tint.items() if k in b), (1.0, 0.75, 0.3))
        g = cairo.RadialGradient(w / 2, h / 2, 0, w / 2, h / 2, max(w, h) / 2)
        g.add_color_stop_rgba(0, c[0], c[1], c[2], 0.85)
        g.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
        cr.rectangle(0, 0, w, h)
        cr.set_source(g)
        cr.fill()
        return
    if re.search(r"cover|mask|rocks|candles$", b):
        rounded(cr, w * 0.04, h * 0.08, w * 0.92, h * 0.84, min(w, h) * 0.3)
        cr.set_source(vgrad(0, h, shade(colour, 0.9), shade(colour, 0.5)))
        cr.fill()
        return
    if "waterfall" in b:
        for i in range(5):
            cr.rectangle(w * (0.1 + 0.16 * i), 0, w * 0.12, h)
            set_rgb(cr, mix((0.4, 0.7, 1.0), WHITE, 0.3 * (i % 2)), 0.8)
            cr.fill()
        return
    if "commet" in b:
        g = cairo.LinearGradient(w * 0.1, h * 0.9, w * 0.85, h * 0.2)
        g.add_color_stop_rgba(0, 0.6, 0.8, 1.0, 0)
        g.add_color_stop_rgba(1, 0.9, 0.95, 1.0, 0.9)
        cr.move_to(w * 0.05, h * 0.95)
        cr.line_to(w * 0.8, h * 0.1)
        cr.line_to(w * 0.9, h * 0.3)
        cr.close_path()
        cr.set_source(g)
        cr.fill()
        cr.arc(w * 0.85, h * 0.2, min(w, h) * 0.15, 0, 2 * math.pi)
        set_rgb(cr, WHITE)
        cr.fill()
        return
    if "planet" in b:
        r = min(w, h) * 0.42
        cr.arc(w / 2, h / 2, r, 0, 2 * math.pi)
        cr.set_source(vgrad(h / 2 - r, h / 2 + r, mix(colour, WHITE, 0.3), shade(colour, 0.45)))
        cr.fill()
        return
    # A figure: a body, a head and an eye, bobbing and leaning with the frame.
    cr.save()
    cr.translate(w / 2, h / 2 + math.sin(phase) * h * 0.06)
    cr.rotate(math.sin(phase) * 0.12)
    cr.scale(w * 0.4, h * 0.32)
    cr.arc(0, 0.1, 1, 0, 2 * math.pi)
    cr.restore()
    cr.set_source(vgrad(0, h, mix(colour, WHITE, 0.25), shade(colour, 0.55)))
    cr.fill_preserve()
    set_rgb(cr, shade(colour, 0.35))
    cr.set_line_width(max(1.0, min(w, h) * 0.03))
    cr.stroke()
    hx = w * (0.68 + 0.05 * math.cos(phase))
    hy = h * (0.32 + 0.04 * math.sin(phase))
    cr.arc(hx, hy, min(w, h) * 0.16, 0, 2 * math.pi)
    set_rgb(cr, mix(colour, WHITE, 0.15))
    cr.fill()
    cr.arc(hx + min(w, h) * 0.05, hy - min(w, h) * 0.03, min(w, h) * 0.04, 0, 2 * math.pi)
    set_rgb(cr, DARK)
    cr.fill()


# ---- the diagonal machine (gears_of_fortune) ----------------------------------------------------------------

def lower_half_path(cr, w, h, inset):
    # Cairo's y grows downwards: the lower half's legs are the left and the bottom edge.
    cr.move_to(inset, inset * 2.4)
    cr.line_to(inset, h - inset)
    cr.line_to(w - inset * 2.4, h - inset)
    cr.close_path()


def draw_diagonal_symbol(cr, w, h, info):
    n = int(re.search(r"item_0(\d)", info.base).group(1))
    colour = hsv((n - 1) / 6.0 + 0.03, 0.75, 0.95)
    lower_half_path(cr, w, h, w * 0.04)
    cr.set_source(vgrad(0, h, shade(colour, 1.15), shade(colour, 0.6)))
    cr.fill_preserve()
    set_rgb(cr, DARK)
    cr.set_line_width(max(1.0, w * 0.04))
    cr.stroke()
    # The type's mark sits in the triangle's incircle, the number of its points telling the types apart.
    cx, cy, r = w * 0.3, h * 0.7, w * 0.17
    star_path(cr, cx, cy, r, r * 0.5, points=n + 2)
    set_rgb(cr, WHITE, 0.9)
    cr.fill_preserve()
    set_rgb(cr, DARK)
    cr.set_line_width(max(1.0, w * 0.02))
    cr.stroke()


def draw_diagonal_separator(cr, w, h, info):
    lower_half_path(cr, w, h, w * 0.02)
    set_rgb(cr, GOLD, 0.85)
    cr.set_line_width(max(1.0, w * 0.03))
    cr.stroke()


def draw_cog(cr, w, h, info):
    s = min(w, h)
    cx, cy = w / 2, h / 2
    teeth = 10
    for i in range(teeth * 2):
        a = i * math.pi / teeth
        r = s * (0.48 if i % 2 == 0 else 0.38)
        for da in (-0.12, 0.12):
            x, y = cx + r * math.cos(a + da), cy + r * math.sin(a + da)
            (cr.line_to if i or da > 0 else cr.move_to)(x, y)
    cr.close_path()
    cr.set_source(vgrad(0, h, GOLD, shade(GOLD, 0.55)))
    cr.fill_preserve()
    set_rgb(cr, DARK)
    cr.set_line_width(max(1.0, s * 0.03))
    cr.stroke()
    cr.arc(cx, cy, s * 0.14, 0, 2 * math.pi)
    set_rgb(cr, DARK)
    cr.fill()


KIND_DRAW = {
    "completed_medal": draw_completed_medal, "out_of_time": draw_out_of_time,
    "vip_item": draw_vip_item, "vip_reel_square": draw_vip_reel_square,
    "vip_collection_popup": draw_vip_collection_popup,
    "vip_collect_shine": draw_vip_collect_shine,
    "bubble": draw_bubble,
    "coin": draw_coin, "gem": draw_gem, "black_diamond": draw_black_diamond, "lock": draw_lock,
    "check_box": draw_check_box, "arrow": draw_arrow, "hand": draw_hand, "shoe": draw_shoe, "loader": draw_loader, "alert": draw_alert,
    "ring": draw_ring, "star": draw_star, "egg": draw_egg, "egg_shadow": draw_egg_shadow, "shine": draw_shine,
    "buy_shine": draw_buy_shine,
    "adventure_help_page": draw_adventure_help_page,
    "adventure_tutorial_page": draw_adventure_tutorial_page, "adventure_tutorial_text": draw_adventure_tutorial_text,
    "glow": draw_glow, "shade": draw_shade, "mask": draw_mask, "background": draw_background, "panel": draw_panel,
    "frame": draw_frame, "show_window": draw_show_window, "bar": draw_bar, "progress": draw_progress, "button": draw_button, "badge": draw_badge,
    "text_strip": draw_text_strip, "win_title": draw_win_title, "logo": draw_logo, "banner": draw_banner,
    "gift_box": draw_gift_box, "bonus_icon": draw_bonus_icon, "wheel": draw_wheel, "generic": draw_generic,
    "bonus_wheel": draw_bonus_wheel, "wheel_pointer": draw_wheel_pointer, "playing_card": draw_playing_card, "vp_card": draw_vp_card,
    "card_back": draw_card_back, "super_card": draw_super_card, "card_suit": draw_card_suit,
    "grass": draw_grass, "cloud": draw_cloud, "wing": draw_wing,
    "board_piece": draw_board_piece, "letter_tile": draw_letter_tile,
    "ground": draw_ground, "damage": draw_damage, "snail": draw_snail, "ladybug": draw_ladybug,
    "title_panel": draw_title_panel, "unlock_popup": draw_unlock_popup, "first_run_veil": draw_first_run_veil,
    "video_offer": draw_video_offer, "vip_unlocked_popup": draw_vip_unlocked_popup, "cupcake": draw_cupcake,
    "collection_zone_info": draw_collection_zone_info,
    "wheel_step": draw_wheel_step, "flash": draw_flash,
    "prize_wheel": draw_prize_wheel, "rays": draw_rays, "bulbs": draw_bulbs, "wheel_rim": draw_wheel_rim,
    "wheel_banner": draw_wheel_banner, "hub": draw_hub, "gold_disc": draw_gold_disc, "fill_mask": draw_fill_mask,
    "currency_disc": draw_currency_disc, "currency_pile": draw_currency_pile, "win_frame": draw_win_frame,
    "vip_tile": draw_vip_tile, "vip_tile_flash": draw_vip_tile_flash, "vip_lock_mask": draw_vip_lock_mask,
    "vip_gem_mask": draw_vip_gem_mask, "vip_top_bar": draw_vip_top_bar,
    "light_beam": draw_light_beam, "vip_emblem": draw_vip_emblem,
    "dragon_nest": draw_dragon_nest, "dragon_egg": draw_dragon_egg, "egg_shard": draw_egg_shard,
    "dragon": draw_dragon, "dragon_wing": draw_dragon_wing, "dragon_lair": draw_dragon_lair,
    "neon_sign": draw_neon_sign, "spaceship": draw_spaceship,
    "dragon_popup": draw_dragon_popup,
    "challenge_gauge": draw_challenge_gauge, "challenge_medal": draw_challenge_medal,
    "challenge_card": draw_challenge_card, "challenge_clock": draw_challenge_clock,
    "puzzle_board": draw_puzzle_board, "puzzle_piece": draw_puzzle_piece, "puzzle_popup": draw_puzzle_popup,
    "map_decoration": draw_map_decoration,
    "world_chapter": draw_world_chapter, "map_gate": draw_map_gate, "gate_door": draw_gate_door,
    "lock_break": draw_lock_break, "stage_icon": draw_stage_icon, "stage_medal": draw_stage_medal,
    "bunny": draw_bunny, "easter_bunny": draw_easter_bunny, "easter_popup": draw_easter_popup,
    "easter_counter": draw_easter_counter,
    "player_marker": draw_player_marker, "player_picture": draw_player_picture,
    "chapter_complete": draw_chapter_complete,
}
KIND_DRAW.update({"diagonal_symbol": draw_diagonal_symbol, "diagonal_separator": draw_diagonal_separator,
                  "cog": draw_cog})


# The grid machines' boards. A window is given in points of the 1664-point-wide high-resolution picture: its
# size and its centre's offset from the picture's centre (x right, y up), scaled with the picture. The match
# table's window reaches from the window's middle to the right, where the board lies beside the character,
# and leaves room between the bars for boards of larger items.
# The window onto each match board: the board's 6 cells of 48 points and a rim, centred where the machine puts
# its top-left cell (the theme's zero position) plus 2.5 cells across and down.
MATCH_TABLE_WINDOWS = {"casino": ((310, 310), (160, 80)), "dragon": ((310, 310), (160, 70)),
                       "christmas_2015": ((310, 310), (185, 60))}


def match_table_window(info):
    theme = re.sub(r"^bg_(table|board)_|_match$", "", info.base)
    return MATCH_TABLE_WINDOWS.get(theme, ((310, 310), (0, 0)))


def window_rect(w, h, window, offset):
    k = w / 1664.0
    ww, wh = window[0] * k, window[1] * k
    cx, cy = w / 2 + offset[0] * k, h / 2 - offset[1] * k
    return k, ww, wh, cx, cy


def draw_windowed_backdrop(cr, w, h, info, window, offset):
    draw_background(cr, w, h, info)
    k, ww, wh, cx, cy = window_rect(w, h, window, offset)
    _, rim = palette(info)
    lw = max(2.0, 8 * k)
    rounded(cr, cx - ww / 2 - lw, cy - wh / 2 - lw, ww + 2 * lw, wh + 2 * lw, 12 * k)
    cr.set_source(vgrad(cy - wh / 2, cy + wh / 2, mix(rim, WHITE, 0.3), shade(rim, 0.6)))
    cr.fill()
    cr.set_operator(cairo.OPERATOR_CLEAR)
    rounded(cr, cx - ww / 2, cy - wh / 2, ww, wh, 8 * k)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_OVER)


def draw_grid_table(cr, w, h, info):
    draw_windowed_backdrop(cr, w, h, info, *match_table_window(info))


def draw_grid_board(cr, w, h, info):
    """The board under the match table: a dark chequered panel filling the table's window, clear elsewhere."""
    k, ww, wh, cx, cy = window_rect(w, h, *match_table_window(info))
    base, _ = palette(info)
    x0, y0 = cx - ww / 2, cy - wh / 2
    rounded(cr, x0, y0, ww, wh, 8 * k)
    cr.set_source(vgrad(y0, y0 + wh, shade(base, 0.5), shade(base, 0.3)))
    cr.fill()
    cell = 48 * k
    set_rgb(cr, WHITE, 0.05)
    for i in range(int(ww / cell) + 1):
        for j in range(int(wh / cell) + 1):
            if (i + j) % 2 == 0:
                cr.rectangle(x0 + i * cell, y0 + j * cell, min(cell, x0 + ww - (x0 + i * cell)),
                             min(cell, y0 + wh - (y0 + j * cell)))
    cr.fill()


def draw_grid_frame(cr, w, h, info):
    draw_windowed_backdrop(cr, w, h, info, (380, 230), (2, 10))


# The grid machines' rules pages: a heading and their lines (the close button lies at the top right, the match
# info's play or paytable button at its foot).
MATCH_PAYTABLE = ("PAYTABLE", ["3 OR MORE ALIKE IN A ROW OR A COLUMN EXPLODE: EACH ITEM PAYS",
                               "ITEMS 1 TO 6: 2, 5, 8, 10, 20 AND 30 x BET  -  WILD: 40 x BET, MATCHES ANY ITEM",
                               "FREE SPINS DOUBLE EVERY ITEM'S PAY",
                               "3+ BONUS: BONUS GAME  -  3+ SCATTER: FREE SPINS  -  4+ JACKPOT: THE JACKPOT"])
GRID_PAGES = {
    "paytable_gears_of_fortune": ("PAYTABLE", ["ELEVEN SHAPES OF ONE SYMBOL PAY",
                                               "A SHAPE INSIDE A BIGGER ONE PAYS ONLY AS THE BIGGER ONE",
                                               "THE CROSS STARTS THE BONUS  -  THE WINGED COLUMN WINS FREE SPINS"]),
    "machine_info": ("HOW TO PLAY", ["MATCH 3 OR MORE SYMBOLS TO TRIGGER A WIN",
                                     "WINNING ITEMS EXPLODE AND NEW ONES DROP IN: EVERY NEW MATCH PAYS AGAIN",
                                     "COLLECT BONUS, SCATTER AND JACKPOT ITEMS FOR THE BIG PRIZES"]),
}


def draw_grid_page(cr, w, h, info):
    draw_panel(cr, w, h, info)
    heading, lines = next((v for k, v in GRID_PAGES.items() if info.base.startswith(k)), MATCH_PAYTABLE)
    # Narrow enough to leave the close button room at the top right.
    text(cr, heading, w / 2, h * 0.16, w * 0.44, h * 0.14, GOLD, lines=1)
    for i, line in enumerate(lines):
        text(cr, line, w / 2, h * (0.34 + i * 0.14), w * 0.86, h * 0.06, WHITE, lines=1)


def draw_grid_darkening(cr, w, h, info):
    cr.rectangle(0, 0, w, h)
    set_rgb(cr, (0, 0, 0), 0.7)
    cr.fill()


def draw_grid_table_front(cr, w, h, info):
    """The table's front edge the dragon stands behind: a ledge across its feet, left of the board; the rest clear.
    The picture is centred on the window like the table, the dragon a little left of the middle."""
    base, rim = palette(info)
    x0, x1 = w * 0.26, w * 0.5
    y0, y1 = h * 0.48, h * 0.58
    framed(cr, x0, y0, x1 - x0, y1 - y0, (y1 - y0) * 0.3, shade(base, 0.8), rim, max(1.0, h * 0.006))


GRID_ITEM_FRAME = re.compile(r"^(\w+?)(_transform_wild)?_(\d+)_(casino|dragon|christmas_2015)_match$")


def draw_grid_item_frame(cr, w, h, info):
    """A stand-in frame of a match item's animation, drawn with a few arcs (there are some 1900 of them): the
    explosion a disc in the item's colour that bursts into a widening, fading ring; the wild transformation a
    disc that turns gold while a ring closes round it. Frame numbers run from 1; the sequence's length is not
    in the name, so the look repeats every 12 frames. Hard edges and a look that depends on the item and the
    frame only (not the theme) keep the files small and let the themes' copies share one stored file each."""
    m = GRID_ITEM_FRAME.match(info.base)
    item, wild, frame = m.group(1), bool(m.group(2)), int(m.group(3))
    t = ((frame - 1) % 12) / 11.0
    cr.set_antialias(cairo.ANTIALIAS_NONE)
    colour = hsv(name_hue(item), 0.65, 0.95)
    cx, cy, r = w / 2.0, h / 2.0, w * 0.42
    if wild:
        cr.arc(cx, cy, r * 0.8, 0, 2 * math.pi)
        set_rgb(cr, mix(colour, GOLD, t))
        cr.fill()
        cr.set_line_width(max(1.0, w * 0.06))
        cr.arc(cx, cy, r * (1.1 - 0.25 * t), 0, 2 * math.pi)
        set_rgb(cr, WHITE, 0.3 + 0.7 * t)
        cr.stroke()
        return
    cr.arc(cx, cy, r * 0.8 * (1.0 - t), 0, 2 * math.pi)
    set_rgb(cr, colour)
    cr.fill()
    cr.set_line_width(max(1.0, w * 0.08 * (1.0 - t)))
    cr.arc(cx, cy, r * (0.4 + 0.6 * t), 0, 2 * math.pi)
    set_rgb(cr, mix(colour, WHITE, 0.5), 1.0 - t)
    cr.stroke()


KIND_DRAW["grid_item_frame"] = draw_grid_item_frame
KIND_DRAW.update({"grid_table": draw_grid_table, "grid_board": draw_grid_board, "grid_frame": draw_grid_frame,
                  "grid_darkening": draw_grid_darkening, "grid_table_front": draw_grid_table_front,
                  "grid_page": draw_grid_page})
BUTTON_LABELS.update({"generic_ui_btn_spin_noautospinhold": "SPIN", "generic_ui_btn_auto_spin": "AUTO"})


SCRATCH_SILVER = (0.78, 0.79, 0.84)


def draw_scratch_cover(cr, w, h, info):
    """A scratch square's silver cover with a question mark."""
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.12, SCRATCH_SILVER, shade(SCRATCH_SILVER, 0.6), max(1.0, s * 0.04))
    text(cr, "?", w / 2, h / 2, w * 0.45, h * 0.5, WHITE, shade(SCRATCH_SILVER, 0.45))


def draw_scratch_reveal(cr, w, h, info):
    """Frame n of 35 of a square's reveal: the silver cover with n/35 of it wiped away along a jagged edge,
    from the left (variant 1), the right (2) or the top (3); frame 35 leaves the symbol clear."""
    variant = int(re.search(r"anim(\d)_", info.base).group(1))
    done = min(1.0, info.frame / 35.0)
    if done >= 1.0:
        return
    s = min(w, h)
    framed(cr, 0, 0, w, h, s * 0.12, SCRATCH_SILVER, shade(SCRATCH_SILVER, 0.6), max(1.0, s * 0.04))
    cr.set_operator(cairo.OPERATOR_CLEAR)
    teeth = 6
    if variant == 3:
        edge = done * (h + s * 0.2)
        cr.move_to(0, 0)
        for i in range(teeth + 1):
            cr.line_to(w * i / teeth, edge + (s * 0.1 if i % 2 else -s * 0.1))
        cr.line_to(w, 0)
    else:
        edge = done * (w + s * 0.2)
        x0 = 0 if variant == 1 else w
        def at(x):
            return x if variant == 1 else w - x
        cr.move_to(x0, 0)
        for i in range(teeth + 1):
            cr.line_to(at(edge + (s * 0.1 if i % 2 else -s * 0.1)), h * i / teeth)
        cr.line_to(x0, h)
    cr.close_path()
    cr.fill()
    cr.set_operator(cairo.OPERATOR_OVER)


KIND_DRAW.update({"scratch_cover": draw_scratch_cover, "scratch_reveal": draw_scratch_reveal})
KIND_DRAW["favorite_star"] = draw_favorite_star


def draw_rainbow(cr, w, h, info):
    """The leprechaun's rainbow: six bands of an arch standing on the picture's lower edge."""
    bands = [(0.9, 0.15, 0.15), (0.98, 0.55, 0.1), (0.98, 0.9, 0.2), (0.2, 0.75, 0.25), (0.2, 0.45, 0.9),
             (0.55, 0.25, 0.8)]
    outer = min(w / 2, h) * 0.98
    step = outer * 0.45 / len(bands)
    cr.set_line_width(step)
    for i, colour in enumerate(bands):
        cr.new_path()
        cr.arc(w / 2, h, outer - step * (i + 0.5), math.pi, 2 * math.pi)
        set_rgb(cr, colour)
        cr.stroke()


def draw_leprechaun(cr, w, h, info):
    """A leprechaun running left: green hat and coat, orange beard; the legs stride by the frame (1 to 3 the
    run, 4 to 6 again with the arms up)."""
    s = min(w, h)
    line = max(1.0, s * 0.03)
    green, dark_green, skin, beard = (0.15, 0.6, 0.2), (0.05, 0.35, 0.1), (1.0, 0.82, 0.65), (0.9, 0.45, 0.1)
    stride = (-1, 0, 1)[(info.frame - 1) % 3] * w * 0.12
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(w * 0.1)
    set_rgb(cr, dark_green)
    for dx in (stride, -stride):
        cr.move_to(w * 0.5, h * 0.72)
        cr.line_to(w * 0.5 + dx, h * 0.95)
        cr.stroke()
    arms_up = info.frame > 3
    set_rgb(cr, green)
    for side in (-1, 1):
        cr.move_to(w * 0.5, h * 0.5)
        cr.line_to(w * (0.5 + side * 0.3), h * (0.3 if arms_up else 0.65))
        cr.stroke()
    rounded(cr, w * 0.3, h * 0.42, w * 0.4, h * 0.34, s * 0.1)
    set_rgb(cr, green)
    cr.fill_preserve()
    set_rgb(cr, DARK)
    cr.set_line_width(line)
    cr.stroke()
    cr.arc(w * 0.5, h * 0.33, s * 0.17, 0, 2 * math.pi)
    set_rgb(cr, skin)
    cr.fill()
    cr.arc(w * 0.5, h * 0.37, s * 0.15, 0, math.pi)
    set_rgb(cr, beard)
    cr.fill()
    cr.arc(w * 0.42, h * 0.31, s * 0.025, 0, 2 * math.pi)
    set_rgb(cr, DARK)
    cr.fill()
    cr.rectangle(w * 0.25, h * 0.2, w * 0.5, h * 0.03)
    cr.rectangle(w * 0.34, h * 0.04, w * 0.32, h * 0.17)
    set_rgb(cr, dark_green)
    cr.fill()
    cr.rectangle(w * 0.34, h * 0.15, w * 0.32, h * 0.04)
    set_rgb(cr, DARK)
    cr.fill()
    cr.rectangle(w * 0.46, h * 0.145, w * 0.08, h * 0.05)
    set_rgb(cr, GOLD)
    cr.fill()


def draw_tooltip(cr, w, h, info):
    """A tooltip: a dark bubble over three quarters of the height, its point down, its words in it."""
    body = h * 0.78
    r = body * 0.3
    rounded(cr, 1, 1, w - 2, body - 1, r)
    cr.move_to(w * 0.45, body - 1)
    cr.line_to(w * 0.5, h - 1)
    cr.line_to(w * 0.55, body - 1)
    cr.close_path()
    set_rgb(cr, DARK, 0.9)
    cr.fill_preserve()
    set_rgb(cr, GOLD)
    cr.set_line_width(max(1.0, h * 0.03))
    cr.stroke()
    text(cr, TEXT_LABELS.get(info.base, info.base.upper()), w / 2, body / 2, w * 0.85, body * 0.7)


KIND_DRAW.update({"rainbow": draw_rainbow, "leprechaun": draw_leprechaun, "tooltip": draw_tooltip})
OPAQUE = {"background", "world_chapter"}


# ---- PNG output -------------------------------------------------------------------------------------------


def png_chunks(data):
    """(kind, body) of each chunk; None when the bytes are not a PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    out, pos = [], 8
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        out.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    return out


def is_generated(path):
    """True when the file carries the script's marker (read from the chunks before the pixels)."""
    try:
        with open(path, "rb") as f:
            head = f.read(4096)
    except OSError:
        return False
    return b"tEXt" + MARKER_KEY + b"\0" + MARKER in head


def render(path, w, h, kind=None):
    info = Info(path, kind)
    opaque = info.kind in OPAQUE
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24 if opaque else cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surface)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    cr.set_font_options(fo)
    if info.kind in SYMBOL_KINDS:
        draw_symbol(cr, w, h, info)
    else:
        KIND_DRAW[info.kind](cr, w, h, info)
    surface.flush()
    if info.kind not in SMOOTH:
        data = surface.get_data()
        data[:] = bytes(data).translate(LEVELS)
        surface.mark_dirty()
    buf = io.BytesIO()
    surface.write_to_png(buf)
    data = buf.getvalue()
    # The marker goes right after the header chunk (8-byte signature + 25-byte IHDR).
    body = MARKER_KEY + b"\0" + MARKER
    chunk = struct.pack(">I", len(body)) + b"tEXt" + body + struct.pack(">I", zlib.crc32(b"tEXt" + body))
    return data[:33] + chunk + data[33:]


# Every channel of the small and many pictures (buttons and their animation frames above all) is cut to 16
# levels (0 and 255 stay), which makes the package about a third smaller: the PNG filters then see runs of
# equal bytes. Large surfaces and the reel symbols keep smooth gradients, where the steps would show.
LEVELS = bytes(v if v in (0, 255) else min(255, v // 16 * 16 + 8) for v in range(256))
SMOOTH = {"background", "world_chapter", "panel", "unlock_popup", "first_run_veil", "puzzle_board", "puzzle_popup", "vip_collection_popup", "frame", "bar", "logo", "win_title", "banner", "mask", "rays", "gold_disc", "fill_mask"}

SYMBOL_KINDS = {"seven", "bar1", "bar2", "bar3", "bell", "melon", "grapes", "plum", "lemon", "cherries", "wild",
                "scatter", "bonus_symbol", "jackpot_symbol", "mystery"}


def targets():
    """(path under data/, width, height, kind or None) of every picture the script draws."""
    def unique(pairs):
        # A picture listed twice (two merged lists of one folder) would be drawn at whichever size came last.
        seen = {}
        for key, value in pairs:
            if key in seen:
                sys.exit("make_art.py: %s is listed twice in data/manifest.json" % key)
            seen[key] = value
        return seen

    with open(MANIFEST) as f:
        images = json.load(f, object_pairs_hook=unique)["images"]
    out = [(p, wh[0], wh[1], None) for p, wh in sorted(images.items())]
    listed = set(images)
    for stem, kind in SYMBOLS:
        for suffix, side in (("-hd.png", SYMBOL_SIDE * 2), (".png", SYMBOL_SIDE)):
            if stem + suffix not in listed:
                out.append((stem + suffix, side, side, kind))
    for folder, tag in GRID_ITEM_MACHINES:
        for item, kind in GRID_ITEM_KINDS:
            stem = "Images/Big/Stage/%s/%s_%s" % (folder, item, tag)
            for suffix, side in (("-hd.png", GRID_ITEM_SIDE * 2), (".png", GRID_ITEM_SIDE)):
                if stem + suffix not in listed:
                    out.append((stem + suffix, side, side, kind))
    return out


def manifest_index():
    """The text of data/manifest.index for the manifest as it is now: its size in bytes, then every picture
    the game's parse keeps (a name and two whole sides from 1 to 16384), sorted by the bytes of the name."""
    with open(MANIFEST, "rb") as f:
        raw = f.read()
    images = json.loads(raw.decode("utf-8"))["images"]
    lines = []
    for name, wh in images.items():
        if not name:
            continue
        if any(c in name for c in "\t\n\r"):
            sys.exit("make_art.py: %r in data/manifest.json has a tab or a line break in its name" % name)
        if not isinstance(wh, list) or len(wh) != 2:
            continue
        sides = [v for v in wh if isinstance(v, (int, float)) and not isinstance(v, bool) and v == int(v)
                 and 1 <= v <= 16384]
        if len(sides) != 2:
            continue
        lines.append((name.encode("utf-8"), b"%d\t%d" % (int(sides[0]), int(sides[1]))))
    lines.sort()
    out = [b"qx-manifest-index 1 %d %d" % (len(raw), len(lines))]
    out += [name + b"\t" + sides for name, sides in lines]
    return b"\n".join(out) + b"\n"


def main():
    check = "--check" in sys.argv[1:]
    unknown = [a for a in sys.argv[1:] if a != "--check"]
    if unknown:
        sys.exit("usage: make_art.py [--check]")
    problems, written, kept = [], 0, 0
    expected = set()
    for path, w, h, kind in targets():
        full = os.path.join(DATA, path)
        expected.add(os.path.normpath(full))
        exists = os.path.isfile(full)
        if exists and not is_generated(full):
            kept += 1  # real art
            continue
        data = render(path, w, h, kind)
        if exists:
            with open(full, "rb") as f:
                if f.read() == data:
                    continue
        if check:
            problems.append(("out of date: " if exists else "missing: ") + path)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
        written += 1
    # Generated pictures nothing asks for any more.
    for folder, _, files in os.walk(IMAGES):
        for name in sorted(files):
            full = os.path.normpath(os.path.join(folder, name))
            if name.endswith(".png") and full not in expected and is_generated(full):
                if check:
                    problems.append("not listed any more: " + os.path.relpath(full, DATA))
                else:
                    os.remove(full)
                    written += 1
    index = manifest_index()
    current = None
    if os.path.isfile(MANIFEST_INDEX):
        with open(MANIFEST_INDEX, "rb") as f:
            current = f.read()
    if current != index:
        if check:
            problems.append("out of date: manifest.index (it does not match manifest.json)")
        else:
            with open(MANIFEST_INDEX, "wb") as f:
                f.write(index)
            written += 1
    if check:
        if problems:
            print("make_art.py --check: the generated pictures are not up to date (run scripts/make_art.py):")
            for p in problems:
                print("  " + p)
            sys.exit(1)
        print("make_art.py --check: %d pictures up to date, %d real art" % (len(expected) - kept, kept))
        return
    print("make_art.py: %d files written or removed, %d real art kept" % (written, kept))


if __name__ == "__main__":
    main()
