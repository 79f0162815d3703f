// One labelled text field of the account forms.

export interface AccountFieldProps {
  label: string;
  type: 'email' | 'password';
  autoComplete: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
  autoFocus?: boolean;
}

export function AccountField({ label, onChange, ...input }: AccountFieldProps) {
  return (
    <label className="account-label">
      {label}
      <input className="account-input" {...input} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}
