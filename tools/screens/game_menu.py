#!/usr/bin/env python3
"""Writes assets/screens/GameMenu.json, the main menu's screen data.

usage: python3 tools/screens/game_menu.py [OUT.json]

The menu is laid out on the 1440x2560 reference screen. Its groups are anchored to the
screen's corners and edges with no size of their own, so that the width rule's scales shrink
each group towards its corner; the popups sit in the middle of PanPopUP and scale about their
centre. Edit this file, not the JSON, and run it again: the JSON is its output.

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
        kids.append(text(name + 'Label', label, (0, 0), size, font, korean=korean))
    data = node(name, 'button', pos, size, color=color, radius=radius)
    if handler:
        data['onClick'] = handler
    if back:
        data['back'] = True
    if kids:
        data['children'] = kids
    return data


def close_button(name, handler, pos):
    return button(name, handler, pos, (120, 120), 'X', color=CLOSE, radius=60, font=64, back=True)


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
    # Two rows of three at the bottom-left corner; the width rule shrinks them to 0.45.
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
    for i, (name, handler, label, korean) in enumerate(buttons):
        x = 250 + (i % 3) * 440
        y = 330 - (i // 3) * 200
        kids.append(button(name, handler, (x, y), (420, 180), label, korean, SECONDARY, font=58))
    return group('ImgBL', (-1, -1), kids)


# --- the popups -----------------------------------------------------------------------------

def setting_row(name, y, label, korean):
    return text(name, label, (-300, y), (500, 100), 64, LABEL, korean, align='left')


def sound_switch(name, component, y, knob_on, knob_off):
    return node(name, 'slider', (300, y), (220, 100), color=SECONDARY, min=0, max=1, value=0,
                components=[{'type': component, 'props': {
                    'BtnEnabled': knob_on, 'BtnDisabled': knob_off,
                    'BGEnabled': 'plateOn', 'BGDisabled': 'plateOff'}}],
                children=[image('BG', (-200, 0), (130, 130), picture='plateOn', taps=False),
                          image('Btn', (-200, 0), (90, 90), picture=knob_on, taps=False)])


def motion_switch(name, y):
    return node(name, 'slider', (300, y), (220, 100), color=SECONDARY, min=0, max=1, value=0,
                components=[{'type': 'MotionSwitch', 'props': {
                    'BGEnabled': 'plateOn', 'BGDisabled': 'plateOff'}}],
                children=[image('BG', (-200, 0), (130, 130), picture='plateOff', taps=False),
                          image('Btn', (-200, 0), (90, 90), picture='circle', taps=False)])


def lang_toggle(name, x, label):
    return node(name, 'toggle', (x, 500), (300, 120), color=SECONDARY, radius=30, group='lang',
                children=[text(name + 'Label', label, (0, 0), (300, 120), 60)])


def setting_popup():
    return popup('PopUPSetting', (1240, 1700), [
        text('txtSettingTitle', 'SETTINGS', (0, 720), (900, 130), 100, TITLE, '설정'),
        close_button('BtnPopUPCloseClick', 'ClsSettings.BtnPopUPCloseClick', (540, 760)),
        setting_row('txtLangLabel', 500, 'LANGUAGE', '언어'),
        lang_toggle('LangK', 110, '한국어'),
        lang_toggle('LangE', 440, 'English'),
        setting_row('txtSoundLabel', 290, 'SOUND', '효과음'),
        sound_switch('SwitchSound', 'ClsSoundMgr', 290, 'speakerOn', 'speakerOff'),
        setting_row('txtMusicLabel', 80, 'MUSIC', '배경음악'),
        sound_switch('SwitchMusic', 'ClsMusicMgr', 80, 'noteOn', 'noteOff'),
        setting_row('txtMotionLabel', -130, 'REDUCE MOTION', '움직임 줄이기'),
        motion_switch('SwitchMotion', -130),
        node('ImgUserBack', 'image', (0, -360), (1100, 260), color=ROW, radius=40, children=[
            text('userid', 'id=', (-170, 50), (700, 90), 50, LABEL, align='left'),
            button('BtnSignOutClick', 'ClsMenuClick.BtnSignOutClick', (370, 50), (300, 100),
                   'SIGN OUT', '로그아웃', color=SECONDARY, font=44, radius=30),
            text('msg', 'msg=', (0, -50), (1040, 90), 44, LABEL, align='left')]),
        button('BtnSaveSetting', 'ClsMenuClick.BtnSaveSetting', (0, -650), (560, 170), 'OK', '확인',
               font=72),
    ], components=['ClsSettings'])


def rank_item_template():
    """One ranking row; ClsRankMgr builds ten of them under RankItemParent."""
    return node('PfbRankItem', 'panel', (0, 0), (1220, 165), color=CLEAR,
                components=['ClsRank'], children=[
                    image('ImgBg', (0, 0), (1220, 165), picture='rankBg4', taps=False),
                    image('ImgMedal', (-520, 0), (124, 124), picture='rankMedal4', taps=False),
                    text('txtRank', '', (-520, 0), (124, 124), 60, DARK_TEXT),
                    image('ImgFlower', (-440, 48), (64, 64), TITLE, picture='star', taps=False),
                    text('txtScore', '', (-250, 38), (360, 60), 42, LABEL),
                    text('txtScoreValue', '', (-250, -30), (360, 80), 64),
                    text('txtResque', '', (110, 38), (300, 60), 42, LABEL),
                    text('txtResqueValue', '', (110, -30), (300, 80), 64),
                    text('txtMaxValue', '', (300, 0), (80, 100), 64, HIGHLIGHT),
                    text('txtTime', '', (470, 0), (260, 80), 42, LABEL),
                ])


def ranking_popup():
    rows = node('RankItemParent', 'panel', (0, 0), (1220, 1780), color=CLEAR)
    rank_list = node('RankList', 'panel', (0, -20), (1220, 1780), color=CLEAR, children=[rows],
                     components=[{'type': 'ClsRankMgr', 'props': {
                         'PfbRankItem': 'PfbRankItem', 'RankItemParent': 'RankItemParent',
                         'rowPitch': 178,
                         # Indexed by rank number from 1; entry 0 is never shown.
                         'SPRMedal': ['rankMedal4', 'rankMedal1', 'rankMedal2', 'rankMedal3',
                                      'rankMedal4'],
                         'SPRBG': ['rankBg4', 'rankBg1', 'rankBg2', 'rankBg3', 'rankBg4']}}])
    # The online leaderboards, opposite the close button.
    leaderboards = button('BtnLeaderBoardOpenClick', 'ClsRankLeaderBoardOpen.LeaderBoardOpenClick',
                          (-550, 990), (180, 120), 'ONLINE', '온라인', SECONDARY, 40)
    leaderboards['components'] = ['ClsRankLeaderBoardOpen']
    return popup('PopUPRanking', (1300, 2140), [
        text('txtRankingTitle', 'RANKING', (0, 960), (900, 130), 100, TITLE, '랭킹'),
        close_button('BtnPopRankingCloseClick', 'ClsRankClose.PopRankingCloseClick', (570, 990)),
        leaderboards,
        rank_list,
    ], components=['ClsRankClose'])


def reward_entry(index, icon):
    """A reward button of the shop, bound by name ("ZADItem" + index) to the reward of kind
    index + 1: its picture, title and description; while it cools down its countdown and a
    gauge of the time left, while it is ready a mark that invites the tap; after a claim what
    it gave, rising."""
    n = str(index)
    reward = {'type': 'ClsAD', 'props': {
        'Kind_': index + 1, 'txtTitle_': 'txtADTitle' + n, 'txtDesc_': 'txtADDesc' + n,
        'txttimeRest_': 'txtADTimeRest' + n, 'ImgRestTime': 'ImgRestTime' + n,
        'TxtReady': 'ImgADReady' + n, 'txtGain_': 'txtADGain' + n}}
    gauge = image('ImgRestTime' + n, (0, 0), (640, 26), TITLE, picture='rounded', taps=False)
    gauge['fillAmount'] = 0
    ready = image('ImgADReady' + n, (435, 0), (230, 110), READY, radius=55, taps=False)
    ready['children'] = [text('txtADReady' + n, 'GET', (0, 0), (200, 90), 56, korean='받기')]
    # What a claim gives, rising from the button for a moment.
    gain = text('txtADGain' + n, '', (435, 0), (230, 100), 64, TITLE)
    gain['active'] = False
    return node('ZADItem' + n, 'button', (0, 360 - index * 290), (1200, 260), color=ROW,
                radius=40, onClick='ClsAD.OnClick', components=[reward], children=[
                    image('ImgADIcon' + n, (-490, 0), (160, 160),
                          GEM if icon == 'gem' else WHITE, picture=icon, taps=False),
                    text('txtADTitle' + n, '', (-70, 62), (640, 80), 56, align='left'),
                    text('txtADDesc' + n, '', (-70, -14), (640, 60), 38, LABEL, align='left'),
                    image('ImgADGauge' + n, (-70, -84), (640, 26), GAUGE, radius=13, taps=False)
                    | {'children': [gauge]},
                    text('txtADTimeRest' + n, '', (435, 0), (250, 100), 54, TITLE),
                    ready,
                    gain,
                ])


def shop_popup():
    items = node('PanADItems', 'panel', (0, 0), (1200, 1150), color=CLEAR, children=[
        reward_entry(i, icon) for i, icon in enumerate(('item1', 'item2', 'item3', 'gem'))])
    return popup('PopUPShop', (1300, 1500), [
        text('txtShopTitle', 'SHOP', (0, 650), (900, 130), 100, TITLE, '상점'),
        close_button('BtnPopUpCloseClick', 'ClsMenuClick.PopUpCloseClick', (570, 680)),
        items,
    ])


def cloud_popup():
    return popup('PopUpCloud', (1200, 1000), [
        text('txtTitle', '', (0, 380), (1100, 120), 90, TITLE),
        text('txtMsg', '', (0, 120), (1100, 360), 52),
        image('CloudLoading', (0, -150), (120, 120), PRIMARY, picture='circle', taps=False,
              active=False),
        image('CloudLoadMsg', (0, -150), (120, 120), TITLE, picture='star', taps=False,
              active=False),
        button('BtnCloudOK', 'ClsMenuClick.CloudStart', (-230, -340), (380, 150), 'OK', '확인'),
        button('BtnCloudClose', 'ClsMenuClick.CloudPopupHide', (230, -340), (380, 150), 'CLOSE',
               '닫기', SECONDARY, back=True),
    ], components=['CloudSave'])


def quit_popup():
    return popup('PanGameQuitPopUP', (1100, 700), [
        text('txtQuitQuestion', 'Quit the game?', (0, 160), (1000, 140), 80, WHITE,
             '게임을 종료하시겠습니까?'),
        button('BtnQuitClick', 'ClsMenuClick.BtnQuitClick', (-240, -160), (400, 160), 'QUIT', '종료'),
        button('BtnPopUpCloseClick', 'ClsMenuClick.PopUpCloseClick', (240, -160), (400, 160),
               'CANCEL', '취소', SECONDARY, back=True),
    ])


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
