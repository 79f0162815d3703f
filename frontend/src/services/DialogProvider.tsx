// Modal dialogs as promises: confirm, prompt and choose. One dialog is shown
// at a time; requests made while one is open wait their turn. A promise
// resolves only once the closing animation has finished, so a flow that opens
// another dialog right after never overlaps two.

import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from 'react';
import './dialog.css';

export interface ConfirmOptions {
  title: string;
  message?: string;
  confirmText?: string;
  danger?: boolean;
}

export interface PromptOptions {
  title: string;
  message?: string;
  defaultValue?: string;
  confirmText?: string;
  /**
   * Resolve as soon as the user answers, while the dialog still fades out,
   * for a flow whose next step shows its result behind it (a rename). A
   * dialog asked for meanwhile still waits until this one has gone.
   */
  answerAtOnce?: boolean;
}

export interface ChoiceOption<T extends string = string> {
  value: T;
  label: string;
  danger?: boolean;
}

export interface ChooseOptions<T extends string = string> {
  title: string;
  message?: string;
  options: ChoiceOption<T>[];
}

export interface DialogService {
  /** true when confirmed, null when cancelled. */
  confirm(options: ConfirmOptions): Promise<true | null>;
  /** The input's text when confirmed (also when empty), null when cancelled. */
  prompt(options: PromptOptions): Promise<string | null>;
  /** The chosen option's value, null when cancelled. */
  choose<T extends string>(options: ChooseOptions<T>): Promise<T | null>;
}

/** Length of the closing animation in dialog.css. */
export const DIALOG_CLOSE_MS = 160;

type Request =
  | { kind: 'confirm'; options: ConfirmOptions }
  | { kind: 'prompt'; options: PromptOptions }
  | { kind: 'choose'; options: ChooseOptions };

interface Pending {
  id: number;
  request: Request;
  resolve: (value: unknown) => void;
}

const DialogContext = createContext<DialogService | null>(null);

export function DialogProvider({ children }: { children: ReactNode }) {
  const [queue, setQueue] = useState<Pending[]>([]);
  const [closing, setClosing] = useState(false);
  const nextId = useRef(1);
  const queueRef = useRef(queue);
  queueRef.current = queue;

  const open = useCallback((request: Request) => {
    return new Promise<unknown>((resolve) => {
      const pending = { id: nextId.current++, request, resolve };
      setQueue((current) => [...current, pending]);
    });
  }, []);

  const service = useMemo<DialogService>(
    () => ({
      confirm: (options) => open({ kind: 'confirm', options }) as Promise<true | null>,
      prompt: (options) => open({ kind: 'prompt', options }) as Promise<string | null>,
      choose: <T extends string>(options: ChooseOptions<T>) =>
        open({ kind: 'choose', options }) as Promise<T | null>,
    }),
    [open],
  );

  const current = queue[0];
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const finish = useCallback((value: unknown) => {
    if (closeTimer.current !== null) return; // already closing: the first answer counts
    const pending = queueRef.current[0];
    if (!pending) return;
    setClosing(true);
    if (pending.request.kind === 'prompt' && pending.request.options.answerAtOnce) pending.resolve(value);
    closeTimer.current = setTimeout(() => {
      closeTimer.current = null;
      setClosing(false);
      setQueue((rest) => rest.filter((p) => p !== pending));
      pending.resolve(value);
    }, DIALOG_CLOSE_MS);
  }, []);

  // Whoever still waits when the provider goes away is answered as cancelled.
  useEffect(
    () => () => {
      if (closeTimer.current !== null) clearTimeout(closeTimer.current);
      for (const pending of queueRef.current) pending.resolve(null);
    },
    [],
  );

  return (
    <DialogContext.Provider value={service}>
      {children}
      {current && <Dialog key={current.id} request={current.request} closing={closing} onFinish={finish} />}
    </DialogContext.Provider>
  );
}

export function useDialog(): DialogService {
  const value = useContext(DialogContext);
  if (!value) throw new Error('useDialog must be used within DialogProvider');
  return value;
}

interface DialogProps {
  request: Request;
  closing: boolean;
  onFinish: (value: unknown) => void;
}

function Dialog({ request, closing, onFinish }: DialogProps) {
  const [text, setText] = useState(request.kind === 'prompt' ? (request.options.defaultValue ?? '') : '');
  const pressStartedOutside = useRef(false);
  const boxRef = useRef<HTMLDivElement>(null);
  const cancel = useCallback(() => onFinish(null), [onFinish]);
  // Taken while rendering, before autofocus moves the focus into the dialog.
  const [previousFocus] = useState(() => document.activeElement as HTMLElement | null);

  // Focus moves into the dialog while it is open and back where it was
  // afterwards, if that element is still on the page.
  useEffect(() => {
    const previous = previousFocus;
    const box = boxRef.current;
    if (box && !box.contains(document.activeElement)) box.focus();
    // A prompt's default text is selected, so typing replaces it.
    box?.querySelector<HTMLInputElement>('.dialog-input')?.select();
    return () => {
      if (previous?.isConnected) previous.focus();
    };
  }, []);

  // Escape cancels; Tab and Shift+Tab go round the dialog's own controls, so
  // nothing behind the dialog can be reached while it is open.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        event.stopPropagation();
        cancel();
      } else if (event.key === 'Tab' && boxRef.current) {
        event.preventDefault();
        moveFocusWithin(boxRef.current, event.shiftKey ? -1 : 1);
      }
    };
    // Focus that lands outside anyway (a click on the backdrop) goes back in.
    const onFocusIn = (event: FocusEvent) => {
      const box = boxRef.current;
      if (box && event.target instanceof Node && !box.contains(event.target)) box.focus();
    };
    document.addEventListener('keydown', onKeyDown, true);
    document.addEventListener('focusin', onFocusIn, true);
    return () => {
      document.removeEventListener('keydown', onKeyDown, true);
      document.removeEventListener('focusin', onFocusIn, true);
    };
  }, [cancel]);

  const { title, message } = request.options;
  // Where the choice destroys something, a quick Enter must not make it: the
  // safe answer, Cancel, has the focus first.
  const danger =
    (request.kind === 'confirm' && !!request.options.danger) ||
    (request.kind === 'choose' && request.options.options.some((option) => option.danger));
  let buttons: ReactNode;
  if (request.kind === 'choose') {
    buttons = request.options.options.map((option) => (
      <button
        key={option.value}
        type="button"
        className={`dialog-button ${option.danger ? 'danger' : 'primary'}`}
        onClick={() => onFinish(option.value)}
      >
        {option.label}
      </button>
    ));
  } else {
    const confirmValue = () => (request.kind === 'prompt' ? text : true);
    buttons = (
      <button
        type="button"
        className={`dialog-button ${danger ? 'danger' : 'primary'}`}
        autoFocus={request.kind === 'confirm' && !danger}
        onClick={() => onFinish(confirmValue())}
      >
        {request.options.confirmText ?? 'OK'}
      </button>
    );
  }

  return (
    <div
      className={`dialog-backdrop${closing ? ' closing' : ''}`}
      onMouseDown={(event) => {
        pressStartedOutside.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        const outside = pressStartedOutside.current && event.target === event.currentTarget;
        pressStartedOutside.current = false;
        if (outside) cancel();
      }}
    >
      <div
        ref={boxRef}
        className={`dialog${closing ? ' closing' : ''}`}
        role="dialog"
        aria-modal="true"
        aria-labelledby="dialog-title"
        tabIndex={-1}
      >
        <h2 id="dialog-title" className="dialog-title">
          {title}
        </h2>
        {message && <p className="dialog-message">{message}</p>}
        {request.kind === 'prompt' && (
          <input
            className="dialog-input"
            type="text"
            value={text}
            autoFocus
            onChange={(event) => setText(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter' && !event.nativeEvent.isComposing) {
                event.preventDefault();
                onFinish(event.currentTarget.value);
              }
            }}
          />
        )}
        <div className="dialog-buttons">
          <button type="button" className="dialog-button cancel" autoFocus={danger} onClick={cancel}>
            Cancel
          </button>
          {buttons}
        </div>
      </div>
    </div>
  );
}

const FOCUSABLE = 'button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [href], [tabindex]:not([tabindex="-1"])';

/** Moves the focus to the next (1) or previous (-1) control inside the box, wrapping round. */
function moveFocusWithin(box: HTMLElement, step: 1 | -1) {
  const controls = [...box.querySelectorAll<HTMLElement>(FOCUSABLE)];
  if (controls.length === 0) {
    box.focus();
    return;
  }
  const at = controls.indexOf(document.activeElement as HTMLElement);
  const next = at === -1 ? (step === 1 ? 0 : controls.length - 1) : (at + step + controls.length) % controls.length;
  controls[next].focus();
}
