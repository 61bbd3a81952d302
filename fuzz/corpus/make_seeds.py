#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into the folders beside this
script. The seeds are valid messages and streams built from the wire format
alone (header digest, keyed and fixed trailers), so the fuzzer starts from
inputs that get past every check. Run it again after adding a message type."""
import hashlib
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# (type, client body size or None, server body size or None)
FIXED = [
    (601, None, 6), (602, 4, 4), (605, None, 1096), (607, 8, 8), (608, 28, 28),
    (609, 1096, None), (610, None, 1100), (615, 8, 8), (616, 28, 28), (617, 1100, None),
    (618, None, 1096), (621, 16, 16), (622, 20, 20), (623, 4, None), (624, None, 6),
    (625, 8, None), (626, None, 12), (631, None, 44), (641, None, 10), (642, None, 1104),
    (643, None, 1120), (644, None, 1108), (645, None, 1124), (646, None, 1104),
    (3001, 16, None), (3002, None, 8), (3003, None, 12), (3004, None, 8), (3005, 8, None),
    (3010, None, 28), (3011, 0, 0), (3016, None, 8), (3026, 8, 8), (3027, 12, 12),
    (3031, 8, 8), (3032, 16, 16), (3033, None, 12), (3040, 228, 228), (3041, None, 20),
    (3045, None, 8), (3817, None, 48), (3821, None, 12),
]
PERSON_SIZES = [256, 256, 256, 264, 228, 236, 228, 256, 256]


def pattern(n, salt):
    return bytes(((i * 7 + salt) & 0x7F) for i in range(n))


def chat(text):
    fixed = struct.pack('>Ihh20sihhhhhhhH', 1001, 1, -1, 'font'.encode(), 0xFF, 9,
                        0, 0, 0, 0, 0, len(text), 0)
    return fixed + text + b'\0'


def header(t, length, seq):
    digest = hashlib.md5(struct.pack('>HII', t, length, seq) + b'4736').digest()
    return struct.pack('>HHII', t, 0, length, seq) + digest + b'\0' * 4


def keyed(t, seq, key, body, trailer_seq=None):
    s = seq if trailer_seq is None else trailer_seq
    d = hashlib.md5(body + struct.pack('>III', s, 7351, key)).digest()
    return header(t, len(body) + 17, seq) + body + d + b'\0'


def fixed(t, seq, body):
    d = hashlib.md5(body + struct.pack('>III', 2914, 7351, 8127)).digest()
    return header(t, len(body) + 17, seq) + body + d + b'\0'


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), 'wb') as f:
        f.write(data)


def message_seeds():
    for t, client, server in FIXED:
        if server is not None:
            write('server_messages', f'{t}', struct.pack('>H', t) + pattern(server, t))
        if client is not None:
            write('client_messages', f'{t}', struct.pack('>H', t) + pattern(client, t))
    for k, size in enumerate(PERSON_SIZES):
        base = 3100 + 50 * k
        write('server_messages', f'{base + 6}', struct.pack('>H', base + 6) + pattern(2 * size, k))
        write('server_messages', f'{base + 7}', struct.pack('>H', base + 7) + pattern(size, k))
        write('server_messages', f'{base + 10}', struct.pack('>H', base + 10) + pattern(352, k))
        write('server_messages', f'{base + 11}', struct.pack('>H', base + 11) + pattern(176, k))
    write('server_messages', '3806', struct.pack('>H', 3806) + pattern(96, 1))
    for t in (3009, 3021, 3819):
        write('server_messages', f'{t}', struct.pack('>H', t) + chat(b'hello'))
    for t in (3009, 3021):
        write('client_messages', f'{t}', struct.pack('>H', t) + chat(b'hi there'))


def stream_seeds():
    key, last = 0x5A17C0DE, 100
    key_body = struct.pack('>IhHIhHIhHI', 0, 0, 0, key, 0, 0, 7, 0, 0, last)
    s = header(3010, len(key_body) + 17, 0) + key_body + b'\0' * 17
    seq = last
    for t, _, server in FIXED:
        if server is None or t == 3010:
            continue
        seq += 1
        s += keyed(t, seq, key, pattern(server, t))
    s += header(3011, 0, 0)                                   # length 0
    s += keyed(618, 0, key, pattern(1096, 1), trailer_seq=seq)  # seq 0: previous seq keys it
    seq += 1
    s += keyed(3021, seq, key, chat(b'line'))
    seq += 1
    s += keyed(3106, seq, key, pattern(512, 3))
    write('frame_stream', 'whole', b'\0' + s)
    write('frame_stream', 'chunked', bytes([5, 10, 0, 1, 33, 200]) + s)
    write('frame_stream', 'stale_seq', b'\0' + s[:2000] + keyed(601, 1, key, pattern(6, 0)))
    write('frame_stream', 'bad_trailer', b'\0' + s[:45] + keyed(601, 5000, key ^ 1, pattern(6, 0)))
    write('frame_stream', 'bad_length', b'\0' + s[:45] + header(618, 9, 5001) + b'x' * 40)

    c = fixed(3001, 1, struct.pack('>IHHhhhh', 1001, 3, 1, -1, 2, 7, 1))
    c += keyed(3011, 2, key, b'')
    c += keyed(617, 3, key, pattern(1100, 2))
    c += fixed(3009, 4, chat(b'plain'))
    c += keyed(3021, 5, key, chat(b'keyed'))
    c += keyed(3040, 6, key, pattern(228, 4))
    write('frame_decoder', 'client', b'\0' + c)
    write('frame_decoder', 'chunked', bytes([3, 1, 10, 100]) + c)
    write('frame_decoder', 'bad_length', b'\0' + c[:65] + header(3021, 16, 9) + b'y' * 20)


def person(pid, username, nickname, status, gamescore, fill=0):
    """A PERSON record of the hall: 284 bytes, little-endian, packed."""
    rec = bytearray([fill]) * 284
    struct.pack_into('<I', rec, 0, pid)
    if username or nickname:  # otherwise the fill stays: texts without a terminator
        rec[4:38] = username.ljust(34, b'\0')[:34]
        rec[38:72] = nickname.ljust(34, b'\0')[:34]
    struct.pack_into('<i', rec, 128, gamescore)
    struct.pack_into('<hhhh', rec, 152, status, 1, 0, -1)
    return bytes(rec)


def lobby_seeds():
    gbk_name = ('球' * 16 + 'a').encode('gbk')  # 33 bytes: the longest name that fits
    levels = b'\0'.join(n.encode('gbk') for n in ['新手', '入门', '熟练', '高手']) + b'\0'
    two = person(11, gbk_name, gbk_name, 4, 450) + person(12, b'player12', b'p12', 5, 99999)
    write('lobby_records', 'two_players', two + struct.pack('<q', 100) + levels)
    write('lobby_records', 'duplicate_id', two + person(11, b'again', b'again', 3, 0))
    write('lobby_records', 'unterminated', person(13, b'', b'', 7, -1, fill=0xB3)
          + struct.pack('<q', -5) + b'\xb3' * 40)


def phrase_text(b):
    """A length-prefixed text of the phrase file: one byte, or 0xFF and 16 bits."""
    if len(b) < 255:
        return bytes([len(b)]) + b
    return b'\xff' + struct.pack('<H', len(b)) + b


def phrase_seeds():
    values = struct.pack('<5i', 0, 1, -1, 7, 9)
    hello = ['问候', '打招呼', '你好，很高兴和你打球！']
    write('phrase_table', 'sample', struct.pack('<I', 1)
          + b''.join(phrase_text(t.encode('gbk')) for t in hello) + values)
    write('phrase_table', 'long_text', struct.pack('<I', 2) + phrase_text(b'a') + phrase_text(b'')
          + phrase_text(b'x' * 300) + phrase_text(b'k') + phrase_text(b't')
          + phrase_text(b'hello') + values)
    write('phrase_table', 'empty', struct.pack('<I', 0) + values)


def lobby_message_seeds():
    """One JSON message of each kind the lobby, a hall or a table server reads."""
    import json
    person = {'id': 7, 'user': 'lee', 'nick': '小李', 'sex': 1, 'head': 3, 'level': 2,
              'score': -5, 'wins': 1, 'losses': 2, 'draws': 0, 'escapes': 0}
    token = 'ab' * 32
    seeds = {
        'signup': {'type': 'signup', 'seq': 1, 'user': 'lee', 'password': 'password1',
                   'nick': '小李', 'sex': 0, 'head': 1},
        'signin': {'type': 'signin', 'user': 'lee', 'password': 'password1'},
        'open': {'type': 'open', 'table': 3, 'seat': 1, 'password': '暗号',
                 'invite': ['amy', 'bob'], 'watchers': False},
        'say': {'type': 'say', 'text': '<b>好球</b>'},
        'room': {'type': 'room', 'room': 1, 'name': '新手房',
                 'tables': [{'table': 1, 'seats': [7, 0], 'watchers': 1, 'private': False,
                             'watch': True}], 'persons': [person]},
        'seat': {'type': 'seat', 'room': 1, 'table': 1, 'seat': 0, 'watch': False,
                 'host': '127.0.0.1', 'port': 7100, 'desk': 1, 'persons': [person],
                 'expires': 1800000000000, 'seats': [7, 0]},
        'presence': {'type': 'presence', 'person': person, 'here': True,
                     'where': {'table': 1, 'seat': 0, 'watch': True}},
        'register': {'type': 'register', 'name': 'east', 'host': 'h', 'port': 7100,
                     'tables': 500, 'mac': token, 'desks': [1, 4]},
        'desk': {'type': 'desk', 'desk': 4, 'busy': True, 'persons': [{'id': 7, 'seat': 0, 'watch': False},
                                                        {'id': 9, 'seat': 0, 'watch': True}]},
        'grant': {'type': 'grant', 'grant': token, 'person': person, 'desk': 2, 'seat': 1,
                  'watch': False, 'expires': 1800000000000},
        'result': {'type': 'result', 'result': 'east-1-2-3', 'desk': 2,
                   'players': [{'id': 7, 'outcome': 'win', 'score': 10},
                               {'id': 8, 'outcome': 'escape', 'score': -10}]},
        'error': {'type': 'error', 'seq': 4, 'code': 'seat-taken', 'text': '座位已有人'},
        'invite': {'type': 'invite', 'seq': 5, 'users': ['amy', 'Bob.2']},
        'decline': {'type': 'decline', 'seq': 6, 'room': 1, 'table': 3},
        'invitation': {'type': 'invitation', 'from': person, 'room': 1, 'table': 3},
        'invitesent': {'type': 'invitesent', 'seq': 5, 'users': ['amy']},
        'declined': {'type': 'declined', 'by': person, 'table': 3},
        'declinesent': {'type': 'declinesent', 'seq': 6},
    }
    for name, message in seeds.items():
        write('lobby_messages', name, json.dumps(message, ensure_ascii=False).encode('utf-8'))


def lobby_session_seeds():
    """Conversations with the lobby, one frame a line (byte 1 starts a binary frame)."""
    import json

    def lines(*messages):
        return b'\n'.join(m if isinstance(m, bytes) else
                          json.dumps(m, ensure_ascii=False).encode('utf-8') for m in messages)
    signin = [{'type': 'signup', 'seq': 1, 'user': 'lee', 'password': 'password1',
               'nick': '小李', 'sex': 0, 'head': 1},
              {'type': 'signin', 'seq': 2, 'user': 'lee', 'password': 'password1'},
              {'type': 'enter', 'seq': 3, 'room': 1}]
    write('lobby_session', 'seats', lines(
        *signin, {'type': 'sit', 'seq': 4, 'table': 1, 'seat': 0},
        {'type': 'watch', 'seq': 5, 'table': 2, 'seat': 1},
        {'type': 'open', 'seq': 6, 'table': 3, 'seat': 1, 'password': '暗号',
         'invite': ['ear'], 'watchers': False},
        {'type': 'bot', 'seq': 7, 'table': 3, 'level': 2}, {'type': 'stand', 'seq': 8},
        {'type': 'leave', 'seq': 9}, {'type': 'signout'}))
    # The listener "ear" is invited; the opener's table loses its seat at
    # once (no table server answers), so the later invites are refused.
    write('lobby_session', 'invitations', lines(
        *signin, {'type': 'open', 'seq': 4, 'table': 2, 'seat': 0, 'invite': ['EAR', 'lee', 'zed'],
                  'watchers': True},
        *[{'type': 'invite', 'seq': 5 + i, 'users': ['ear']} for i in range(6)],
        {'type': 'invite', 'seq': 11, 'users': []}, {'type': 'decline', 'seq': 12, 'room': 1, 'table': 2},
        {'type': 'decline', 'seq': 13, 'room': 99, 'table': 999}, {'type': 'decline', 'room': 0}))
    write('lobby_session', 'chat', lines(
        *signin, *[{'type': 'say', 'seq': 10 + i, 'text': '<b>好球</b> %d' % i} for i in range(7)],
        {'type': 'ping', 'seq': 20}))
    write('lobby_session', 'refusals', lines(
        b'\x01binary', b'{"type":', b'[1]', {'type': 'enter', 'room': 0},
        {'type': 'register', 'name': 'east', 'host': 'h', 'port': 7100, 'tables': 5,
         'mac': 'ab' * 32}, {'type': 'granted', 'grant': 'cd' * 32}, *signin))


if __name__ == '__main__':
    lobby_session_seeds()
    lobby_message_seeds()
    message_seeds()
    stream_seeds()
    lobby_seeds()
    phrase_seeds()
