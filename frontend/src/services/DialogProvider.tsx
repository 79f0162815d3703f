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

  // Focus moves into the dialog while it is open and back where it was afterwards.
  useEffect(() => {
    const previous = previousFocus;
    const box = boxRef.current;
    if (box && !box.contains(document.activeElement)) box.focus();
    return () => previous?.focus?.();
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      cancel();
    };
    document.addEventListener('keydown', onKeyDown, true);
    return () => document.removeEventListener('keydown', onKeyDown, true);
  }, [cancel]);

  const { title, message } = request.options;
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
    const danger = request.kind === 'confirm' && request.options.danger;
    const confirmValue = () => (request.kind === 'prompt' ? text : true);
    buttons = (
      <button
        type="button"
        className={`dialog-button ${danger ? 'danger' : 'primary'}`}
        autoFocus={request.kind === 'confirm'}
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
          <button type="button" className="dialog-button cancel" onClick={cancel}>
            Cancel
          </button>
          {buttons}
        </div>
      </div>
    </div>
  );
}
