// A call to the desktop shell itself, not a backend operation: opens an
// http, https or mailto address in the system browser. It travels over the
// same channel as the operations, so it works at any time, also after an
// await (no user gesture needed).

import { callBackend } from './transport';
import type { Result } from './types';

export const BrowserOpenURL = (url: string) => callBackend<Result>('BrowserOpenURL', [url]);
