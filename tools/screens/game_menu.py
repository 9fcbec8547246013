#!/usr/bin/env python3
"""Writes assets/screens/GameMenu.json, the main menu's screen data.

usage: python3 tools/screens/game_menu.py [OUT.json]

The menu is laid out on the 1440x2560 reference screen. Its groups are anchored to the
screen's corners and edges with no size of their own, so that the width rule's scales shrink
each group towards its corner; the popups sit in the middle of PanPopUP and scale about their
centre. Edit this file, not the JSON, and run it again: the JSON is its output.

Every control is at least TOUCH units on its short side and GAP units from its neighbours,
and every text at least MIN_FONT units: at the width rule's smallest scale for a phone's
width (0.5 on a 828-pixel screen) that is still 48 dp, 8 dp and 12 sp. Where a row of the
rule would scale a group below that (its last widths, as 0.8 just under 1400), ClsPlayMenu
raises the group's scale to the one that keeps its smallest control and text at those
sizes. The bottom buttons are the exception: ClsPlayMenu spreads them across the width and
holds them at those sizes.

A text with a Korean form carries the LangText component; its "text" is the English form.
Colours are names of assets/palette.json, which the screen loader resolves.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, '..', '..', 'assets', 'palette.json'), encoding='utf-8') as palette:
    PALETTE = json.load(palette)


def colour(name):
    """A colour of the game's palette, by the name the screen data gives it."""
    if name not in PALETTE:
        raise KeyError('colour %r is not in assets/palette.json' % name)
    return name


BACKGROUND = colour('background')
BOX = colour('box')
ROW = colour('row')
PRIMARY = colour('primary')
SECONDARY = colour('secondary')
CLOSE = colour('close')
DIM = colour('dim')
TITLE = colour('title')
LABEL = colour('label')
WHITE = colour('white')
GEM = colour('gem')
CLEAR = colour('clear')
READY = colour('ready')
GAUGE = colour('gauge')
HIGHLIGHT = colour('highlight')
DARK_TEXT = colour('darkText')

TOUCH = 200
GAP = 40
MIN_FONT = 50

def node(name, kind='node', pos=(0, 0), size=None, **fields):
    data = {'name': name, 'type': kind, 'pos': list(pos)}
    if size is not None:
        data['size'] = list(size)
    for key, value in fields.items():
        if value is not None:
            data[key] = value
    return data


def text(name, english, pos, size, font, color=WHITE, korean=None, align=None):
    data = node(name, 'text', pos, size, text=english, fontSize=font, color=color, align=align)
    if korean is not None:
        data['components'] = [{'type': 'LangText', 'props': {'ko': korean}}]
    return data


def image(name, pos, size, color=WHITE, picture=None, radius=None, taps=None, active=None):
    return node(name, 'image', pos, size, color=color, picture=picture, radius=radius,
                catchTaps=taps, active=active)


def button(name, handler, pos, size, label=None, korean=None, color=PRIMARY, font=64,
           radius=40, children=None, back=False):
    kids = list(children or [])
    if label is not None:
        label_text = text(name + 'Label', label, (0, 0), None, font, korean=korean)
        label_text['fillParent'] = True
        kids.append(label_text)
    data = node(name, 'button', pos, size, color=color, radius=radius)
    if handler:
        data['onClick'] = handler
    if back:
        data['back'] = True
    if kids:
        data['children'] = kids
    return data


def close_button(name, handler, pos):
    return button(name, handler, pos, (TOUCH, TOUCH), 'X', color=CLOSE, radius=TOUCH // 2,
                  font=80, back=True)


def group(name, anchor, children):
    return node(name, 'panel', (0, 0), (0, 0), color=CLEAR, anchor=list(anchor), children=children)


def popup(name, size, children, components=None):
    """A popup: a dim backdrop that keeps taps from the menu, then its box."""
    kids = [image(name + 'Dim', (0, 0), (8000, 8000), DIM),
            image(name + 'Box', (0, 0), size, BOX, radius=60)] + children
    return node(name, 'panel', (0, 0), size, color=CLEAR, children=kids, components=components)


# --- the menu's groups -------------------------------------------------------------------

def record_box(name, x, label, korean, value_name, icon=None):
    """One record at the top: a label over a large value."""
    kids = [image(name + 'Back', (x, -140), (420, 220), SECONDARY, radius=40),
            text(name + 'Label', label, (x, -80), (400, 70), 50, LABEL, korean)]
    if icon:
        kids.append(image(name + 'Icon', (x - 140, -170), (90, 90), GEM, picture=icon, taps=False))
        # The value starts right of the icon, so a long count never runs under it.
        kids.append(text(value_name, '0', (x + 55, -170), (280, 100), 80))
    else:
        kids.append(text(value_name, '0', (x, -170), (400, 100), 80))
    return kids


def top_groups():
    return [
        group('ImgTL', (-1, 1), record_box('ImgTLRecord', 245, 'BEST SCORE', '최고 점수', 'TopScore')),
        group('ImgTM', (0, 1), record_box('ImgTMRecord', 0, 'TOP NUMBER', '최고 숫자', 'TopNumber')),
        group('ImgTR', (1, 1), record_box('ImgTRRecord', -245, 'GEMS', '보석', 'TxtDia', 'gem')),
    ]


def item_stock():
    kids = [image('ImgItemsBack', (0, 0), (1300, 220), BOX, radius=50)]
    for i, x in enumerate((-480, -160, 160, 480), start=1):
        kids.append(image('ImgItem%d' % i, (x - 60, 0), (130, 130), picture='item%d' % i, taps=False))
        kids.append(text('txtBonus%d' % i, '0', (x + 70, 0), (170, 110), 80))
    return node('PanItems', 'panel', (0, -250), (1300, 220), color=CLEAR, children=kids)


def centre_group():
    tile = image('ImgTopNumberTile', (0, 280), (380, 380), HIGHLIGHT, radius=70, taps=False)
    return group('ImgCenter', (0, 0), [
        text('txtMenuTitle', 'KOVRA', (0, 680), (1200, 220), 200, TITLE),
        tile,
        text('TopNumber2', '0', (0, 280), (360, 300), 200),
        text('txtTopNumber2Label', 'TOP NUMBER', (0, 40), (800, 80), 56, LABEL, '최고 숫자'),
        text('txtItemsLabel', 'ITEMS', (0, -90), (800, 70), 50, LABEL, '아이템'),
        item_stock(),
        button('BtnPlayStartClick', 'ClsMenuClick.BtnPlayStartClick', (0, -560), (800, 240),
               'PLAY', '게임 시작', font=120, radius=60),
    ])


def bottom_left_group():
    # Two rows of three from the bottom-left corner, which ClsPlayMenu spreads across the
    # width; the width rule scales them by 0.45, but never below a thumb's size.
    buttons = [
        ('BtnSettingClick', 'ClsMenuClick.BtnSettingClick', 'SETTINGS', '설정'),
        ('BtnRankingClick', 'ClsMenuClick.BtnRankingClick', 'RANKING', '랭킹'),
        ('BtnShopPopupClick', 'ClsMenuClick.BtnShopPopupClick', 'SHOP', '상점'),
        ('BtnSaveToCloudPopupShow', 'ClsMenuClick.SaveToCloudPopupShow', 'CLOUD SAVE', '클라우드 저장'),
        ('BtnLoadFromCloudPopupShow', 'ClsMenuClick.LoadFromCloudPopupShow', 'CLOUD LOAD',
         '클라우드 로드'),
        ('BtnQuitPopupClick', 'ClsMenuClick.BtnQuitPopupClick', 'QUIT', '종료'),
    ]
    kids = []
    for name, handler, label, korean in buttons:
        kids.append(button(name, handler, (0, 0), (420, 180), label, korean, SECONDARY, font=58))
    return group('ImgBL', (-1, -1), kids)


# --- the popups -----------------------------------------------------------------------------
# Each popup is at most 1320 units wide, so that it keeps clear of the screen's sides at the
# scales of the width rule. Its close button sits in its top-right corner, 20 units in.

POPUP_WIDTH = 1320


def close_corner(height):
    """The centre of a close button in the top-right corner of a popup `height` tall."""
    return (POPUP_WIDTH // 2 - 20 - TOUCH // 2, height // 2 - 20 - TOUCH // 2)


def setting_row(name, y, label, korean, width=660):
    """A row's label from the popup's left margin; a switch's picture stands right of it."""
    return text(name, label, (-600 + width // 2, y), (width, 140), 64, LABEL, korean, align='left')


def switch(name, y, components, plate, knob):
    """A sound or motion switch; the plate and the knob's picture stand left of it."""
    return node(name, 'slider', (430, y), (340, TOUCH), color=SECONDARY, min=0, max=1, value=0,
                components=components,
                children=[image('BG', (-260, 0), (160, 160), picture=plate, taps=False),
                          image('Btn', (-260, 0), (110, 110), picture=knob, taps=False)])


def sound_switch(name, component, y, knob_on, knob_off):
    return switch(name, y, [{'type': component, 'props': {
        'BtnEnabled': knob_on, 'BtnDisabled': knob_off,
        'BGEnabled': 'plateOn', 'BGDisabled': 'plateOff'}}], 'plateOn', knob_on)


def motion_switch(name, y):
    return switch(name, y, [{'type': 'MotionSwitch', 'props': {
        'BGEnabled': 'plateOn', 'BGDisabled': 'plateOff'}}], 'plateOff', 'circle')


def lang_toggle(name, x, y, label):
    return node(name, 'toggle', (x, y), (280, TOUCH), color=SECONDARY, radius=30, group='lang',
                children=[text(name + 'Label', label, (0, 0), (280, TOUCH), 60)])


def setting_popup():
    height = 2000
    lang, sound, music, motion = (620 - row * (TOUCH + 50) for row in range(4))
    return popup('PopUPSetting', (POPUP_WIDTH, height), [
        text('txtSettingTitle', 'SETTINGS', (0, 880), (800, 140), 100, TITLE, '설정'),
        close_button('BtnPopUPCloseClick', 'ClsSettings.BtnPopUPCloseClick', close_corner(height)),
        setting_row('txtLangLabel', lang, 'LANGUAGE', '언어', 540),
        lang_toggle('LangK', 130, lang, '한국어'),
        lang_toggle('LangE', 460, lang, 'English'),
        setting_row('txtSoundLabel', sound, 'SOUND', '효과음'),
        sound_switch('SwitchSound', 'ClsSoundMgr', sound, 'speakerOn', 'speakerOff'),
        setting_row('txtMusicLabel', music, 'MUSIC', '배경음악'),
        sound_switch('SwitchMusic', 'ClsMusicMgr', music, 'noteOn', 'noteOff'),
        setting_row('txtMotionLabel', motion, 'REDUCE MOTION', '움직임 줄이기'),
        motion_switch('SwitchMotion', motion),
        node('ImgUserBack', 'image', (0, -460), (1200, 380), color=ROW, radius=40, children=[
            text('userid', 'id=', (-200, 60), (760, 100), MIN_FONT, LABEL, align='left'),
            button('BtnSignOutClick', 'ClsMenuClick.BtnSignOutClick', (410, 60), (320, TOUCH),
                   'SIGN OUT', '로그아웃', color=SECONDARY, font=56, radius=30),
            text('msg', 'msg=', (0, -120), (1140, 100), MIN_FONT, LABEL, align='left')]),
        button('BtnSaveSetting', 'ClsMenuClick.BtnSaveSetting', (0, -840), (560, TOUCH), 'OK',
               '확인', font=80),
    ], components=['ClsSettings'])


def rank_item_template():
    """One ranking row; ClsRankMgr builds ten of them under RankItemParent."""
    return node('PfbRankItem', 'panel', (0, 0), (1220, 165), color=CLEAR,
                components=['ClsRank'], children=[
                    image('ImgBg', (0, 0), (1220, 165), picture='rankBg4', taps=False),
                    image('ImgMedal', (-520, 0), (124, 124), picture='rankMedal4', taps=False),
                    text('txtRank', '', (-520, 0), (124, 124), 60, DARK_TEXT),
                    image('ImgFlower', (-440, 48), (64, 64), TITLE, picture='star', taps=False),
                    text('txtScore', '', (-275, 40), (330, 70), MIN_FONT, LABEL),
                    text('txtScoreValue', '', (-275, -35), (330, 80), 64),
                    text('txtResque', '', (80, 40), (300, 70), MIN_FONT, LABEL),
                    text('txtResqueValue', '', (80, -35), (300, 80), 64),
                    text('txtMaxValue', '', (265, 0), (70, 100), 64, HIGHLIGHT),
                    text('txtTime', '', (455, 0), (310, 80), MIN_FONT, LABEL),
                ])


def ranking_popup():
    height = 2120
    corner_x, corner_y = close_corner(height)
    rows = node('RankItemParent', 'panel', (0, 0), (1220, 1780), color=CLEAR)
    rank_list = node('RankList', 'panel', (0, -95), (1220, 1780), color=CLEAR, children=[rows],
                     components=[{'type': 'ClsRankMgr', 'props': {
                         'PfbRankItem': 'PfbRankItem', 'RankItemParent': 'RankItemParent',
                         'rowPitch': 178,
                         # Indexed by rank number from 1; entry 0 is never shown.
                         'SPRMedal': ['rankMedal4', 'rankMedal1', 'rankMedal2', 'rankMedal3',
                                      'rankMedal4'],
                         'SPRBG': ['rankBg4', 'rankBg1', 'rankBg2', 'rankBg3', 'rankBg4']}}])
    # The online leaderboards, opposite the close button.
    leaderboards = button('BtnLeaderBoardOpenClick', 'ClsRankLeaderBoardOpen.LeaderBoardOpenClick',
                          (-(POPUP_WIDTH // 2 - 20 - 120), corner_y), (240, TOUCH), 'ONLINE',
                          '온라인', SECONDARY, MIN_FONT)
    leaderboards['components'] = ['ClsRankLeaderBoardOpen']
    return popup('PopUPRanking', (POPUP_WIDTH, height), [
        text('txtRankingTitle', 'RANKING', (0, corner_y), (700, 140), 100, TITLE, '랭킹'),
        close_button('BtnPopRankingCloseClick', 'ClsRankClose.PopRankingCloseClick',
                     (corner_x, corner_y)),
        leaderboards,
        rank_list,
    ], components=['ClsRankClose'])


ENTRY_HEIGHT = 340


def reward_entry(index, icon, y):
    """A reward button of the shop, bound by name ("ZADItem" + index) to the reward of kind
    index + 1: its picture, title and description (up to two lines); while it cools down
    its countdown and a gauge of the time left, while it is ready a mark that invites the tap;
    after a claim what it gave, rising."""
    n = str(index)
    reward = {'type': 'ClsAD', 'props': {
        'Kind_': index + 1, 'txtTitle_': 'txtADTitle' + n, 'txtDesc_': 'txtADDesc' + n,
        'txttimeRest_': 'txtADTimeRest' + n, 'ImgRestTime': 'ImgRestTime' + n,
        'TxtReady': 'ImgADReady' + n, 'txtGain_': 'txtADGain' + n}}
    gauge = image('ImgRestTime' + n, (0, 0), (750, 26), TITLE, picture='rounded', taps=False)
    gauge['fillAmount'] = 0
    ready = image('ImgADReady' + n, (470, 0), (220, 110), READY, radius=55, taps=False)
    ready['children'] = [text('txtADReady' + n, 'GET', (0, 0), (200, 90), 56, korean='받기')]
    # What a claim gives, rising from the button for a moment.
    gain = text('txtADGain' + n, '', (470, 0), (230, 100), 64, TITLE)
    gain['active'] = False
    return node('ZADItem' + n, 'button', (0, y), (1240, ENTRY_HEIGHT), color=ROW,
                radius=40, onClick='ClsAD.OnClick', components=[reward], children=[
                    image('ImgADIcon' + n, (-520, 0), (150, 150),
                          GEM if icon == 'gem' else WHITE, picture=icon, taps=False),
                    text('txtADTitle' + n, '', (-45, 110), (750, 80), 60, align='left'),
                    text('txtADDesc' + n, '', (-45, -5), (750, 150), MIN_FONT, LABEL,
                         align='left'),
                    image('ImgADGauge' + n, (-45, -125), (750, 26), GAUGE, radius=13, taps=False)
                    | {'children': [gauge]},
                    text('txtADTimeRest' + n, '', (470, 0), (240, 100), 54, TITLE),
                    ready,
                    gain,
                ])


def shop_popup():
    height = 1800
    corner_x, corner_y = close_corner(height)
    pitch = ENTRY_HEIGHT + GAP
    top = corner_y - TOUCH // 2 - GAP - ENTRY_HEIGHT // 2
    items = node('PanADItems', 'panel', (0, 0), (1240, height), color=CLEAR, children=[
        reward_entry(i, icon, top - i * pitch)
        for i, icon in enumerate(('item1', 'item2', 'item3', 'gem'))])
    return popup('PopUPShop', (POPUP_WIDTH, height), [
        text('txtShopTitle', 'SHOP', (0, corner_y), (700, 140), 100, TITLE, '상점'),
        close_button('BtnPopUpCloseClick', 'ClsMenuClick.PopUpCloseClick', (corner_x, corner_y)),
        items,
    ])


def answer_buttons(y, first, second):
    """Two buttons side by side under a popup's question: `first` and `second` are
    (name, handler, label, korean, colour, back)."""
    return [button(name, handler, (x, y), (440, TOUCH), label, korean, colour, back=back)
            for x, (name, handler, label, korean, colour, back) in ((-250, first), (250, second))]


def cloud_popup():
    return popup('PopUpCloud', (1240, 1100), [
        text('txtTitle', '', (0, 420), (1100, 120), 90, TITLE),
        text('txtMsg', '', (0, 150), (1100, 360), 56),
        image('CloudLoading', (0, -130), (120, 120), PRIMARY, picture='circle', taps=False,
              active=False),
        image('CloudLoadMsg', (0, -130), (120, 120), TITLE, picture='star', taps=False,
              active=False),
    ] + answer_buttons(
        -400, ('BtnCloudOK', 'ClsMenuClick.CloudStart', 'OK', '확인', PRIMARY, False),
        ('BtnCloudClose', 'ClsMenuClick.CloudPopupHide', 'CLOSE', '닫기', SECONDARY, True)),
        components=['CloudSave'])


def quit_popup():
    return popup('PanGameQuitPopUP', (1160, 760), [
        text('txtQuitQuestion', 'Quit the game?', (0, 150), (1060, 160), 80, WHITE,
             '게임을 종료하시겠습니까?'),
    ] + answer_buttons(
        -170, ('BtnQuitClick', 'ClsMenuClick.BtnQuitClick', 'QUIT', '종료', PRIMARY, False),
        ('BtnPopUpCloseClick', 'ClsMenuClick.PopUpCloseClick', 'CANCEL', '취소', SECONDARY, True)))


def managers():
    """The objects every screen holds; the managers among them outlive the screen."""
    sound = {'type': 'ClsSoundManager', 'props': {
        'AClipBtn': 'AClipBtn', 'AClipClose': 'AClipClose', 'AClipPop': 'AClipPop',
        'AClipLose': 'AClipLose', 'backgroundMusic': ['MenuMusic', 'MenuMusic'],
        'playMusic': ['PlayMusic', 'PlayMusic']}}
    return [{'name': name, 'components': [component]} for name, component in (
        ('LogMgr', 'LogMgr'), ('Lang', 'ClsLang'), ('GameCom', 'ClsGameCom'), ('ADMgr', 'ClsADMgr'),
        ('SoundManager', sound), ('GoogleManager', 'GameGoogleManager'))]


def screen():
    popups = node('PanPopUP', 'panel', (0, 0), None, color=CLEAR, fill=True, children=[
        setting_popup(), ranking_popup(), shop_popup(), quit_popup(), cloud_popup()])
    root = node('Canvas', 'panel', (0, 0), (1440, 2560), color=BACKGROUND, components=[
        'ClsPlayMenu', 'ClsMenuClick', 'ClsEsc', {'type': 'ClsItemText', 'props': {'Kind': 1}}],
        children=managers() + top_groups() + [centre_group(), bottom_left_group(), popups])
    return {'root': root, 'templates': {'PfbRankItem': rank_item_template()}}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        HERE, '..', '..', 'assets', 'screens', 'GameMenu.json')
    with open(out, 'w', encoding='utf-8') as f:
        json.dump(screen(), f, indent=1, ensure_ascii=False)
        f.write('\n')


if __name__ == '__main__':
    main()
