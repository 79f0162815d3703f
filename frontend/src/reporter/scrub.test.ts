import { describe, expect, it } from 'vitest';
import { cutText, scrubReportText } from './scrub';

describe('scrubbing', () => {
  // The same cases as the backend's table: both halves must read alike.
  it.each([
    ['windows path keeps the words', 'cannot open C:\\Data\\Algebra.mathloom now', 'cannot open <path> now'],
    ['windows path stops at white space', 'open "D:\\a b\\c" failed', 'open "<path> b\\c" failed'],
    ['home', 'read /home/ann/notes/x.txt: denied', 'read <path> denied'],
    ['Users', 'at /Users/ann/Library/x', 'at <path>'],
    ['var', 'log /var/log/syslog', 'log <path>'],
    ['tmp', 'temp /tmp/mathloom-1/x', 'temp <path>'],
    ['root', 'as root /root/.config/Mathloom/library.json', 'as root <path>'],
    ['run/user', 'lock /run/user/1000/mathloom-notes-app.lock', 'lock <path>'],
    ['media', 'usb /media/ann/USB/x', 'usb <path>'],
    ['mnt', 'disk /mnt/data/y', 'disk <path>'],
    ['other roots stay', 'lib /usr/lib/x and /runner/x', 'lib /usr/lib/x and /runner/x'],
    ['note name with the words before it', 'saved Algebra notes.mathloom ok', '<file> ok'],
    ['note name takes the space before it', 'failed: Week 3.mathloom', 'failed:<file>'],
    ['non-ASCII note name', 'Fehler: Übungsblatt Köln.mathloom weg', 'Fehler:<file> weg'],
    ['non-ASCII script', 'x: 数学ノート.mathloom', 'x:<file>'],
    ['e-mail', 'sent to ann.b+x@uni-x.example.org today', 'sent to <email> today'],
    ['two e-mails', 'a@b.cd and c_d@e.fg', '<email> and <email>'],
    ['not an e-mail', 'a@b and @c.d', 'a@b and @c.d'],
    ['url query dropped', 'GET https://api.example.com/sync?token=abc&x=1 failed', 'GET https://api.example.com/sync failed'],
    ['url without query stays', 'see http://example.com/a.html', 'see http://example.com/a.html'],
    ['path pattern runs before the others', 'C:\\Users\\ann@x.com\\a.mathloom', '<path>'],
    ['callback address', 'open mathloom://auth/callback?code=abc#x=1 failed', 'open <callback> failed'],
    ['callback address in capitals', 'got MATHLOOM://Auth?code=Z', 'got <callback>'],
    ['bearer token', 'Authorization: Bearer abc.DEF-1_~+/= sent', 'Authorization: Bearer <token> sent'],
    ['bearer in lower case', 'header bearer  xyz', 'header Bearer <token>'],
    ['JWT', 'token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln-_x expired', 'token <token> expired'],
    ['unsigned JWT', 't=eyJhbGciOiJub25lIn0.eyJ4IjoxfQ. end', 't=<token> end'],
    ['eyJ alone stays', 'keyJam eyJ.x', 'keyJam eyJ.x'],
    ['url fragment dropped', 'redirect https://site.example/done#access_token=abc&type=recovery', 'redirect https://site.example/done'],
    ['query and fragment dropped', 'at http://h.example/a?code=1#frag more', 'at http://h.example/a more'],
  ])('%s', (_name, input, output) => {
    expect(scrubReportText(input)).toBe(output);
  });

  it('cuts by UTF-16 units and appends an ellipsis', () => {
    expect(cutText('abc', 3)).toBe('abc');
    expect(cutText('abcd', 3)).toBe('abc\u2026');
  });
});
